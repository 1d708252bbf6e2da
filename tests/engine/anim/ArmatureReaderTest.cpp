/*
 * Feeds JSON text to ReadArmature and checks either the data that comes out or the wording of the
 * error. Good input is the shared chain and the example in FORMAT.md; bad input is mostly built by
 * the Bones helper, one mistake at a time. The last test goes through LoadArmature instead, which
 * finds files by way of Storage and reports failures in the log. Storage folders are shared state,
 * so that test sets them before loading and resets them afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/anim/ArmatureReader.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "support/EngineTest.h"
#include "tests/engine/anim/ArmatureFixture.h"
#include "tests/engine/storage/TempFolder.h"

using engine::anim::ArmatureReadOptions;
using engine::anim::ReadArmature;

namespace {

// Wraps bone entries in a minimal document. The second argument is pasted in after the closing
// bracket of the bones, so it has to begin with a comma: a bone a with rest `, "slots": []` gives
// `{"bones": [{"name": "a"}], "slots": []}`.
std::string Bones(const std::string& bones, const std::string& rest = "") {
    return R"({"bones": [)" + bones + "]" + rest + "}";
}

}  // namespace

class ArmatureReaderTest : public EngineTest {};

TEST_F(ArmatureReaderTest, ReadsTheExample) {
    auto data = testing_anim::ReadChain();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name, "Chain");
    ASSERT_EQ(data->bones.size(), 3u);
    // Parents are stored as indices into the bone list, which keeps the file's order: lower is
    // bone 2 and its parent upper is bone 1.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones[1].x, 1.0f) << "pixels become world units";
    EXPECT_FLOAT_EQ(data->bones[1].length, 0.5f);
    // The path is put together from the armature's art folder, the attachment name and a .png
    // ending, because this attachment has no image of its own.
    EXPECT_EQ(data->slots[0].attachments[1].imagePath, "art/test/open.png")
        << "the image defaults to the name";
    EXPECT_EQ(data->animations.size(), 5u);
    EXPECT_EQ(data->animator.states.size(), 4u);

    // The documented example reads as it stands.
    std::ifstream file(std::string(MUDFRONT_SOURCE_DIR) + "/engine/anim/FORMAT.md");
    // The extra parentheses round the first iterator stop the line from being parsed as a function
    // declaration. If the file could not be opened the string stays empty, and the assertion on
    // the fence below fails.
    std::string format((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t start = format.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    // Skips the fence itself: three backticks, the word json and the newline make eight
    // characters. The search for the closing fence then starts inside the example and cannot find
    // the opening one again.
    start += 8;
    std::string example = format.substr(start, format.find("```", start) - start);
    auto read = ReadArmature(example, "FORMAT.md");
    EXPECT_TRUE(read.Ok()) << read.error;
}

// Every case must fail, start its message with the file name and contain the given fragment. The
// fragments pin down which check speaks first: in the cycle case bone a also names a parent
// defined after it, yet the cycle has to be reported, with the path following parent links from a
// to c to b and back.
TEST_F(ArmatureReaderTest, BadFilesGiveAClearErrorNamingTheFile) {
    // Starts with a comma because it is used as the second argument of Bones, and further sections
    // are appended to it.
    const std::string slot = R"(, "slots": [{"name": "s", "bone": "a"}])";
    struct Case {
        const char* name;
        std::string text;
        const char* fragment;
    };
    const Case cases[] = {
        {"cycle",
         Bones(R"({"name": "a", "parent": "c"}, {"name": "b", "parent": "a"}, {"name": "c", "parent": "b"})"),
         "bone cycle: a -> c -> b -> a"},
        {"own parent", Bones(R"({"name": "a", "parent": "a"})"), "bone cycle: a -> a"},
        {"parent defined later", Bones(R"({"name": "a", "parent": "b"}, {"name": "b"})"),
         "bone \"a\" names parent \"b\", which is defined after it"},
        {"missing parent", Bones(R"({"name": "a", "parent": "z"})"),
         "bone \"a\" names a missing parent \"z\""},
        {"duplicate bone", Bones(R"({"name": "a"}, {"name": "a"})"), "two bones are named \"a\""},
        {"no bones", Bones(""), "needs a root bone"},
        {"slot on a missing bone", Bones(R"({"name": "a"})", R"(, "slots": [{"name": "s", "bone": "b"}])"),
         "slot \"s\" names a missing bone \"b\""},
        {"animation of a missing bone",
         Bones(R"({"name": "a"})", R"(, "animations": [{"name": "Run", "bones": [{"bone": "b"}]}])"),
         "animation \"Run\" names a missing bone \"b\""},
        {"animation of a missing slot",
         Bones(R"({"name": "a"})", slot + R"(, "animations": [{"name": "Run", "slots": [{"slot": "t"}]}])"),
         "animation \"Run\" names a missing slot \"t\""},
        {"infinite number", Bones(R"({"name": "a", "x": 1e999})"),
         "bone \"a\": \"x\" is not a finite number"},
        {"NaN", Bones(R"({"name": "a", "rotation": NaN})"), "is not a finite number"},
        {"wrong kind", Bones(R"({"name": "a", "x": "1"})"), "\"x\" must be a number"},
        {"keys out of order",
         Bones(
             R"({"name": "a"})",
             R"(, "animations": [{"name": "Run", "bones": [{"bone": "a", "rotate": [{"time": 1}, {"time": 0.5}]}]}])"),
         "rotate key 1: times must rise"},
        {"image leaving the art folder",
         Bones(
             R"({"name": "a"})",
             R"(, "slots": [{"name": "s", "bone": "a", "attachments": [{"name": "x", "image": "../x.png", "width": 1, "height": 1}]}])"),
         "is not a plain relative path"},
        {"draw order missing a slot",
         Bones(R"({"name": "a"})",
               slot + R"(, "animations": [{"name": "Run", "drawOrder": [{"time": 0, "order": []}]}])"),
         "\"order\" must name every slot once"},
        {"animator playing a missing animation",
         Bones(R"({"name": "a"})", R"(, "animator": {"states": [{"name": "idle", "animation": "Idle"}]})"),
         "animator state \"idle\" plays a missing animation \"Idle\""},
        {"broken JSON", R"({"bones": [)", "armature bad.json: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = ReadArmature(c.text, "bad.json");
        EXPECT_FALSE(result.Ok());
        // A reverse search limited to position 0 can only match at the very start, so this is a
        // starts-with test, while the fragment below may stand anywhere.
        EXPECT_EQ(result.error.rfind("armature bad.json: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << result.error;
    }
}

TEST_F(ArmatureReaderTest, LimitsOnSizeDepthAndCounts) {
    ArmatureReadOptions tight;
    tight.maxBones = 2;
    auto result = ReadArmature(Bones(R"({"name": "a"}, {"name": "b"}, {"name": "c"})"), "big.json", tight);
    EXPECT_NE(result.error.find("3 bones, more than the limit of 2"), std::string::npos) << result.error;

    // Forty arrays inside one another are valid JSON with balanced brackets, under a key the
    // format tests use nowhere else. The default options are used here, so the refusal comes from
    // a limit that holds without being asked for.
    std::string deep =
        Bones(R"({"name": "a"})", R"(, "extra": )" + std::string(40, '[') + std::string(40, ']'));
    result = ReadArmature(deep, "deep.json");
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.error.find("deep.json"), std::string::npos);

    // Resetting to the defaults lifts the previous limit, so that each read can fail only on the
    // one being tested.
    tight = {};
    tight.maxBytes = 64;
    result = ReadArmature(testing_anim::kChain, "chain.json", tight);
    EXPECT_NE(result.error.find("more than the limit of 64"), std::string::npos) << result.error;

    tight = {};
    // No single key list in the chain has more than three keys, so this passes only if keys are
    // added up across lists.
    tight.maxKeys = 3;
    result = ReadArmature(testing_anim::kChain, "chain.json", tight);
    EXPECT_NE(result.error.find("more than 3 keys"), std::string::npos) << result.error;
}

TEST_F(ArmatureReaderTest, LoadingAMissingOrBrokenAssetLogsTheFile) {
    testing_storage::TempFolder assets;
    // Bone a is its own parent, so the file is found and parsed but refused. With the missing file
    // this covers both ways to fail, and each must return null and log an error with the path as
    // it was asked for.
    assets.Write("units/broken.json", "{\"bones\": [{\"name\": \"a\", \"parent\": \"a\"}]}");
    assets.Write("units/chain.json", testing_anim::kChain);
    engine::Storage::SetFolders({}, assets.Path());
    engine::Log::SetEcho(false);
    {
        engine::LogCapture capture;
        EXPECT_EQ(engine::anim::LoadArmature("units/missing.json"), nullptr);
        EXPECT_EQ(engine::anim::LoadArmature("units/broken.json"), nullptr);
        EXPECT_TRUE(capture.Contains(engine::LogType::Error, "armature units/missing.json"));
        EXPECT_TRUE(
            capture.Contains(engine::LogType::Error, "armature units/broken.json: bone cycle: a -> a"));
    }
    auto chain = engine::anim::LoadArmature("units/chain.json");
    ASSERT_NE(chain, nullptr);
    // The data remembers the relative path given to LoadArmature, not the full path inside the
    // temporary folder.
    EXPECT_EQ(chain->file, "units/chain.json");
    engine::Storage::Reset();
}
