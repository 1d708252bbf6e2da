/*
 * Checks the preference store against real files in a temporary folder. Each test opens the store
 * on its own folder, sets values or writes files by hand, then saves or reopens and compares the
 * bytes on disk and the values read back. Data moves from memory to prefs.json, the generation
 * before it stays in prefs.json.bak, and files that do not parse are kept under names of their
 * own. The tests close the store before they plant files, since the store reads them when it opens
 * and may write when it closes.
 */
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "tests/engine/storage/TempFolder.h"

using engine::LogCapture;
using engine::Prefs;
using testing_storage::TempFolder;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The echo setting is shared by the whole process, so the old value is kept and put back
        // in TearDown.
        _echo = engine::Log::Echo();
        engine::Log::SetEcho(false);
        Prefs::Open(dir.Path());
    }
    void TearDown() override {
        Prefs::Close();
        engine::Log::SetEcho(_echo);
    }
    // Closing saves what is unsaved and opening reads the file afresh, so values checked after
    // this come from disk and not from memory.
    void Reopen() {
        Prefs::Close();
        Prefs::Open(dir.Path());
    }

    TempFolder dir;
    bool _echo = true;
};

}  // namespace

TEST_F(PrefsTest, FileHoldsOneObjectWithTypedValues) {
    Prefs::SetInt("retry_count", 3);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest int has no
    // plain literal.
    Prefs::SetInt("neg", -2147483647 - 1);
    Prefs::SetFloat("volume", 2.0f);
    Prefs::SetFloat("tenth", 0.1f);
    Prefs::SetFloat("tiny", 1e-20f);
    Prefs::SetString("BrastorKethaStoreKey", R"({"nickname":"a\"b","deck":"56,58"})");
    Prefs::SetString("line", "x\ny\t\xC3\xA9");
    Prefs::SetString("k\"ey", "");
    ASSERT_TRUE(Prefs::Save());
    // Keys come out in sorted order, whatever the order they were set in. A whole float keeps its
    // ".0" so that it reads back as a float, and 0.1f is written as 0.1, short text that still
    // gives the same float. JSON inside a string is escaped once more, so \" becomes \\\", while
    // the UTF-8 bytes stay as they are.
    EXPECT_EQ(dir.Read("prefs.json"),
              R"({"BrastorKethaStoreKey":"{\"nickname\":\"a\\\"b\",\"deck\":\"56,58\"}","k\"ey":"",)"
              "\"line\":\"x\\ny\\t\xC3\xA9\",\"neg\":-2147483648,\"retry_count\":3,\"tenth\":0.1,"
              "\"tiny\":1e-20,\"volume\":2.0}");

    Reopen();
    EXPECT_EQ(Prefs::GetInt("retry_count"), 3);
    EXPECT_EQ(Prefs::GetInt("neg"), -2147483647 - 1);
    EXPECT_EQ(Prefs::GetFloat("volume"), 2.0f);
    EXPECT_EQ(Prefs::GetFloat("tenth"), 0.1f);
    EXPECT_EQ(Prefs::GetFloat("tiny"), 1e-20f);
    EXPECT_EQ(Prefs::GetString("BrastorKethaStoreKey"), R"({"nickname":"a\"b","deck":"56,58"})");
    EXPECT_EQ(Prefs::GetString("line"), "x\ny\t\xC3\xA9");
    EXPECT_TRUE(Prefs::HasKey("k\"ey"));

    // A value of another type reads as the default.
    EXPECT_EQ(Prefs::GetInt("volume", 7), 7);
    // Not even an int is widened to a float: the stored 3 is passed over and the default 7 comes
    // back.
    EXPECT_EQ(Prefs::GetFloat("retry_count", 7.0f), 7.0f);
    EXPECT_EQ(Prefs::GetString("retry_count", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("missing", -1), -1);
    EXPECT_FALSE(Prefs::HasKey("missing"));
}

TEST_F(PrefsTest, EachSaveKeepsThePreviousGenerationAsBackup) {
    Prefs::SetInt("g", 1);
    ASSERT_TRUE(Prefs::Save());
    // The first save had no earlier file to keep, so there is no backup yet.
    EXPECT_FALSE(dir.Exists("prefs.json.bak"));
    Prefs::SetInt("g", 2);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(dir.Read("prefs.json"), R"({"g":2})");
    EXPECT_EQ(dir.Read("prefs.json.bak"), R"({"g":1})");

    // Nothing changed: no new generation.
    ASSERT_TRUE(Prefs::Save());
    // If an unchanged save made a new generation, the backup would become a copy of the current
    // file and {"g":1} would be lost.
    EXPECT_EQ(dir.Read("prefs.json.bak"), R"({"g":1})");

    Prefs::DeleteKey("g");
    Prefs::SetString("s", "v");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(dir.Read("prefs.json"), R"({"s":"v"})");
    EXPECT_EQ(dir.Read("prefs.json.bak"), R"({"g":2})");

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("s"));
    Prefs::Close();  // saves what is unsaved
    // Deleting all keys counts as a change, so closing writes an empty object rather than leaving
    // the old values on disk.
    EXPECT_EQ(dir.Read("prefs.json"), "{}");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideUnchangedAndTheBackupIsUsed) {
    // These are an empty file, a cut-off object, valid JSON that is not an object (twice), binary
    // bytes, and an object with more text after it. The length 4 is needed because the text starts
    // with a zero byte, which would otherwise end the string at once.
    const std::string corrupt[] = {"",           "{\"g\":1", "[1,2]", "null", std::string("\0\xff{}", 4),
                                   "{\"g\":1}{}"};
    for (const std::string& bytes : corrupt) {
        // Closing comes before the wipe because it may write files, which would then mix with the
        // ones planted for this round.
        Prefs::Close();
        for (const auto& name : dir.Names())
            std::filesystem::remove(dir.Path() / name);
        dir.Write("prefs.json", bytes);
        dir.Write("prefs.json.bak", R"({"g":7})");
        LogCapture log;
        Prefs::Open(dir.Path());
        EXPECT_GE(log.Errors(), 1);
        EXPECT_TRUE(log.Contains("corrupt"));
        EXPECT_EQ(Prefs::GetInt("g"), 7);

        // The end of the name is not fixed, so the file is looked up by its prefix.
        auto aside = dir.NamesStartingWith("prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(dir.Read(aside[0]), bytes);

        // The program carries on: the next save writes a fresh file and leaves the kept one alone.
        Prefs::SetInt("g", 8);
        ASSERT_TRUE(Prefs::Save());
        EXPECT_EQ(dir.Read("prefs.json"), R"({"g":8})");
        // The backup must still be 7: the corrupt file may not push out the last good generation.
        EXPECT_EQ(dir.Read("prefs.json.bak"), R"({"g":7})");
        EXPECT_EQ(dir.Read(aside[0]), bytes);
    }
}

TEST_F(PrefsTest, BothGenerationsCorruptStartsEmptyAndKeepsBoth) {
    Prefs::Close();
    dir.Write("prefs.json", "{broken");
    dir.Write("prefs.json.bak", "also broken");
    Prefs::Open(dir.Path());
    EXPECT_FALSE(Prefs::HasKey("g"));
    auto main = dir.NamesStartingWith("prefs.json.corrupt-");
    auto bak = dir.NamesStartingWith("prefs.json.bak.corrupt-");
    ASSERT_EQ(main.size(), 1u);
    ASSERT_EQ(bak.size(), 1u);
    EXPECT_EQ(dir.Read(main[0]), "{broken");
    EXPECT_EQ(dir.Read(bak[0]), "also broken");
    Prefs::SetInt("g", 1);
    EXPECT_TRUE(Prefs::Save());

    // A second corrupt file never replaces the first kept one, whatever the clock says.
    Prefs::Close();
    // The save above left a good file, which this replaces with a second corrupt one while the
    // first is still kept aside.
    dir.Write("prefs.json", "{second");
    Prefs::Open(dir.Path());
    main = dir.NamesStartingWith("prefs.json.corrupt-");
    ASSERT_EQ(main.size(), 2u);
    // The names need not sort in the order the files were kept, so the contents are sorted before
    // comparing.
    std::vector<std::string> contents = {dir.Read(main[0]), dir.Read(main[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"{broken", "{second"}));
}

TEST_F(PrefsTest, FileThatCannotBeReadIsNeverOverwritten) {
    Prefs::Close();
    // A directory under the file's name gives a read failure rather than bad content. Such a file
    // is not moved aside as a corrupt one is; it stays in place and saving is refused.
    std::filesystem::create_directory(dir.Path() / "prefs.json");  // exists, cannot be read as a file
    dir.Write("prefs.json/inside", "player data");
    dir.Write("prefs.json.bak", R"({"g":4})");
    LogCapture log;
    Prefs::Open(dir.Path());
    EXPECT_GE(log.Errors(), 1);
    EXPECT_EQ(Prefs::GetInt("g"), 4);  // what can be read is still used
    Prefs::SetInt("g", 5);
    EXPECT_FALSE(Prefs::Save());
    // A refused save must leave the changes marked as unsaved, or the 5 would be taken as stored.
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    EXPECT_EQ(dir.Read("prefs.json/inside"), "player data");
    EXPECT_EQ(dir.Read("prefs.json.bak"), R"({"g":4})");
}

TEST_F(PrefsTest, HandEditedFileIsReadLeniently) {
    Prefs::Close();
    // The text has a comment, a trailing comma, a repeated key and an escaped key, none of which
    // counts as an error.
    dir.Write(
        "prefs.json",
        "// edited\n{ \"a\": 1, \"b\": 1e3, \"c\": 2.50, \"big\": 3000000000, \"t\": true, \"n\": null,\n"
        "  \"s\": \"caf\\u00e9\", \"caf\\u00e9\": 2, \"a\": 9, }\n");
    LogCapture log;
    Prefs::Open(dir.Path());
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(log.Warnings(), 2);      // "t" and "n" have no preference type
    EXPECT_EQ(Prefs::GetInt("a"), 1);  // first of a duplicate
    EXPECT_EQ(Prefs::GetFloat("b"), 1000.0f);
    EXPECT_EQ(Prefs::GetFloat("c"), 2.5f);
    // 3000000000 is above the int limit of 2147483647, so the number is held as a float although
    // it has no decimal point.
    EXPECT_EQ(Prefs::GetFloat("big"), 3e9f);
    EXPECT_FALSE(Prefs::HasKey("t"));
    EXPECT_EQ(Prefs::GetString("s"), "caf\xC3\xA9");
    EXPECT_EQ(Prefs::GetInt("caf\xC3\xA9"), 2);
}

TEST_F(PrefsTest, WithoutAFolderValuesLiveInMemoryOnly) {
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());
    Prefs::SetInt("g", 1);
    EXPECT_EQ(Prefs::GetInt("g"), 1);
    LogCapture log;
    // Values can be set and read without a folder, but saving has nowhere to write, so it fails
    // with one error and leaves no file.
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(dir.Names().empty());

    // Opening drops what memory held and a data folder that does not exist yet is made on save.
    Prefs::Open(dir.Path() / "sub" / "dir");
    EXPECT_FALSE(Prefs::HasKey("g"));
    Prefs::SetInt("g", 2);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(dir.Read("sub/dir/prefs.json"), R"({"g":2})");
}

TEST_F(PrefsTest, LeftoverTemporaryFileIsRemovedOnceThePreferencesAreRead) {
    Prefs::Close();
    dir.Write("prefs.json", R"({"g":1})");
    dir.Write("prefs.json.tmp", R"({"g":2,"pay)");  // a save killed before its rename
    dir.Write("other.tmp", "not ours");
    Prefs::Open(dir.Path());
    // The whole file wins over the newer but cut-off temporary one, so the value is 1 and not 2.
    // Only the store's own temporary name is removed.
    EXPECT_EQ(Prefs::GetInt("g"), 1);
    EXPECT_FALSE(dir.Exists("prefs.json.tmp"));
    EXPECT_TRUE(dir.Exists("other.tmp"));
    EXPECT_TRUE(dir.NamesStartingWith("prefs.json.corrupt").empty());

    // While an unread file blocks saving, the temporary file may be the only recent copy: kept.
    Prefs::Close();
    // The file is swapped for a directory, which cannot be read and so blocks saving.
    std::filesystem::remove(dir.Path() / "prefs.json");
    std::filesystem::create_directory(dir.Path() / "prefs.json");
    dir.Write("prefs.json.tmp", R"({"g":3})");
    Prefs::Open(dir.Path());
    EXPECT_EQ(dir.Read("prefs.json.tmp"), R"({"g":3})");
}

TEST_F(PrefsTest, ValuesThatAreNotStringsKeepTheirTextAsWritten) {
    Prefs::Close();
    dir.Write("prefs.json",
              "{\"o\": {\"a\": [1, 2.50]} , \"n\":1e3,\"i\":7,\"s\":\"x\",\"t\":true,\n"
              "\"n\": 5, \"z\": null}");
    Prefs::Open(dir.Path());
    // The text is the value's own slice of the file: inner spacing and 2.50 stay as typed, while
    // the space before the comma is left out.
    EXPECT_EQ(Prefs::WrittenText("o"), R"({"a": [1, 2.50]})");
    EXPECT_EQ(Prefs::WrittenText("n"), "1e3");  // the first of a duplicate
    EXPECT_EQ(Prefs::WrittenText("i"), "7");
    EXPECT_EQ(Prefs::WrittenText("t"), "true");
    EXPECT_EQ(Prefs::WrittenText("z"), "null");
    EXPECT_EQ(Prefs::WrittenText("s"), std::nullopt);
    EXPECT_EQ(Prefs::WrittenText("missing"), std::nullopt);
    // An object is no preference value, so the key counts as absent even though its text can be
    // read.
    EXPECT_FALSE(Prefs::HasKey("o"));
    EXPECT_EQ(Prefs::GetFloat("n"), 1000.0f);

    // A key set or deleted since no longer holds what the file had.
    Prefs::SetString("n", "text");
    // HasKey is already false for this key, yet deleting it must still drop the text kept from the
    // file.
    Prefs::DeleteKey("o");
    Prefs::DeleteKey("t");
    EXPECT_EQ(Prefs::WrittenText("n"), std::nullopt);
    EXPECT_EQ(Prefs::WrittenText("o"), std::nullopt);
    EXPECT_EQ(Prefs::WrittenText("t"), std::nullopt);
    EXPECT_EQ(Prefs::WrittenText("i"), "7");
}
