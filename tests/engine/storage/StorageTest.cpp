/*
 * Exercises the static Storage interface against real folders on disk: reading shipped files,
 * writing and deleting in the data folder, refusing paths that climb out, and finding the folders
 * in the first place. The fixture builds two temporary folders and points Storage at them. Storage
 * and the log's echo flag are shared by the whole process, so TearDown resets the one and restores
 * the other. Where errors are expected or must be absent, a LogCapture is opened just before the
 * calls it has to count.
 */
#include "engine/storage/Storage.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "tests/engine/storage/TempFolder.h"

using engine::LogCapture;
using engine::Storage;
using testing_storage::TempFolder;

namespace {

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old echo setting is saved before it is switched off, so TearDown puts back whatever
        // was there instead of assuming it was on.
        _echo = engine::Log::Echo();
        engine::Log::SetEcho(false);
        assets.Write("missionconfig.txt", "line one\nline two\n");
        // The explicit length of 6 is needed: the literal contains a zero byte, and a string built
        // from the pointer alone would stop there after 4 bytes.
        assets.Write("art/icon.bin", std::string("\x89PNG\0\xff", 6));
        // The data folder is one level below its temporary folder and does not exist yet. The
        // first write therefore has to create it, and a test can place files just outside it.
        Storage::SetFolders(data.Path() / "mudfront", assets.Path());
    }
    void TearDown() override {
        Storage::Reset();
        engine::Log::SetEcho(_echo);
    }

    TempFolder data, assets;
    bool _echo = true;
};

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied into a string at once, because the pointer from getenv may
        // become stale when setenv or unsetenv runs. A variable that was not set leaves _old
        // empty, which the destructor tells apart from one set to "".
        if (const char* old = ::getenv(name)) _old = old;
        // A null value means the variable is removed for the scope.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

TEST_F(StorageTest, ReadsShippedFilesAsTextAndBytes) {
    EXPECT_EQ(Storage::ReadAssetText("missionconfig.txt"), "line one\nline two\n");
    auto bytes = Storage::ReadAssetBytes("art/icon.bin");
    // The test stops here if the read failed, since dereferencing an empty optional below would be
    // undefined.
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0x00, 0xff}));
    EXPECT_TRUE(Storage::AssetExists("art/icon.bin"));
    EXPECT_FALSE(Storage::AssetExists("art"));  // a folder is not a file
    LogCapture log;
    EXPECT_EQ(Storage::ReadAssetText("absent.txt"), std::nullopt);
    EXPECT_EQ(log.Errors(), 0);  // absence is an answer, not an error
}

TEST_F(StorageTest, DataFolderIsCreatedAndWrittenAtomically) {
    EXPECT_FALSE(Storage::DataExists("cache/a.png"));
    // Neither the data folder nor cache exists at this point, so the write has to create both.
    ASSERT_TRUE(Storage::WriteData("cache/a.png", std::vector<std::uint8_t>{1, 0, 2}));
    EXPECT_EQ(Storage::ReadDataBytes("cache/a.png"), (std::vector<std::uint8_t>{1, 0, 2}));
    // The second write goes through the text overload and must replace the earlier bytes entirely.
    // Reading it back through the temporary folder as well checks the real place on disk without
    // relying on Storage.
    ASSERT_TRUE(Storage::WriteData("cache/a.png", std::string_view("new")));
    EXPECT_EQ(Storage::ReadDataText("cache/a.png"), "new");
    EXPECT_EQ(data.Read("mudfront/cache/a.png"), "new");
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "mudfront/cache/a.png.tmp"));
    ASSERT_TRUE(Storage::CreateDataFolder("images/big"));
    EXPECT_TRUE(std::filesystem::is_directory(data.Path() / "mudfront/images/big"));
    EXPECT_TRUE(Storage::DeleteData("cache/a.png"));
    EXPECT_FALSE(Storage::DataExists("cache/a.png"));
    EXPECT_FALSE(Storage::DeleteData("cache/a.png"));
}

TEST_F(StorageTest, PathsThatLeaveTheirFolderAreRefused) {
    data.Write("outside.txt", "secret");
    // The data folder is data/mudfront, so "../outside.txt" and "a/../../outside.txt" both lead to
    // the file written above. The empty path and "cache/.." name the folder itself rather than
    // something in it, and ".." names its parent.
    const char* paths[] = {"../outside.txt", "a/../../outside.txt", "/etc/passwd", "", "..", "cache/.."};
    for (const char* path : paths) {
        LogCapture log;
        EXPECT_EQ(Storage::ReadDataText(path), std::nullopt) << path;
        EXPECT_EQ(Storage::ReadAssetText(path), std::nullopt) << path;
        EXPECT_FALSE(Storage::WriteData(path, std::string_view("x"))) << path;
        EXPECT_FALSE(Storage::DeleteData(path)) << path;
        // Four calls, one error each. The capture is made anew for each path, so a call that fails
        // silently cannot be hidden by an extra error from another path.
        EXPECT_EQ(log.Errors(), 4) << path;
        EXPECT_TRUE(log.Contains("outside its folder")) << path;
    }
    EXPECT_EQ(data.Read("outside.txt"), "secret");
    // The length of 3 keeps the zero byte in the view. Functions that take C strings would see
    // just "a", a different name from the one asked for.
    EXPECT_EQ(Storage::ReadDataText(std::string_view("a\0b", 3)), std::nullopt);
}

TEST_F(StorageTest, FoldersFollowOptionsThenTheEnvironment) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        ScopedEnv home("HOME", "/home/p");
        EXPECT_EQ(Storage::DefaultDataDir(), "/xdg/data/mudfront");
        // An empty data option makes Init fall back to the default folder, while the explicit one
        // below wins even though XDG_DATA_HOME is still set.
        EXPECT_TRUE(Storage::Init("", assets.Path().string()));
        EXPECT_EQ(Storage::DataDir(), "/xdg/data/mudfront");
        EXPECT_EQ(Storage::AssetsDir(), assets.Path());
        EXPECT_TRUE(Storage::Init((data.Path() / "d").string(), assets.Path().string()));
        EXPECT_EQ(Storage::DataDir(), data.Path() / "d");
    }
    {
        // A relative XDG_DATA_HOME is passed over, so the result is built from HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", "/home/p");
        EXPECT_EQ(Storage::DefaultDataDir(), "/home/p/.local/share/mudfront");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        EXPECT_EQ(Storage::DefaultDataDir(), "");
    }
    LogCapture log;
    EXPECT_FALSE(Storage::Init("", (assets.Path() / "nope").string()));
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(StorageTest, AssetsFolderIsFoundBesideOrUpToThreeFoldersAbove) {
    TempFolder repo;
    repo.Write("assets/x.txt", "x");
    // The empty file is there for its path: writing it creates the whole chain of folders the
    // searches start from.
    repo.Write("build/default/game/bin/keep", "");
    const auto root = repo.Path();
    EXPECT_EQ(Storage::FindAssetsDir(root), root / "assets");
    EXPECT_EQ(Storage::FindAssetsDir(root / "build"), root / "assets");
    EXPECT_EQ(Storage::FindAssetsDir(root / "build/default"), root / "assets");
    EXPECT_EQ(Storage::FindAssetsDir(root / "build/default/game"), root / "assets");
    // From bin the search covers bin, game, default and build, that is the start and three above.
    // The root that holds assets is the fourth step up and is not reached.
    EXPECT_EQ(Storage::FindAssetsDir(root / "build/default/game/bin"), std::nullopt);  // four up
    // The nearest one wins.
    repo.Write("build/default/assets/y.txt", "y");
    // From game, build/default is one step up and the root is three, so both are in range and the
    // order of the search decides.
    EXPECT_EQ(Storage::FindAssetsDir(root / "build/default/game"), root / "build/default/assets");
    // The test binary itself runs from the build tree of this repository.
    EXPECT_EQ(Storage::FindAssetsDir(Storage::ExecutableDir()).has_value(),
              std::filesystem::is_directory(std::filesystem::path(MUDFRONT_SOURCE_DIR) / "assets"));
}

TEST_F(StorageTest, AssetsAreFoundBesideTheExecutableThenInItsSourceTreeThenInstalled) {
    // One machine with all three: a build folder inside a checkout, the checkout's source tree, an
    // install prefix.
    TempFolder root;
    const auto r = root.Path();
    root.Write("src/assets/gameconfig.json", "{}");
    root.Write("out/mudfront", "");
    root.Write("out/assets-generated/sounds/Shot.wav", "w");
    root.Write("prefix/bin/mudfront", "");
    root.Write("prefix/share/mudfront/gameconfig.json", "{}");
    const auto src = r / "src", out = r / "out";
    struct Case {
        const char* what;
        std::filesystem::path exeDir;
        std::filesystem::path assets, generated;  // empty assets: none found
    };
    // When assets are found, generated is compared even if empty: the in-tree case expects no
    // generated folder, and the installed case expects the same folder twice.
    const Case cases[] = {
        {"an in-tree build finds the assets above it", src / "build/default", src / "assets", {}},
        {"an out-of-tree build reads the tree it was built from", out, src / "assets",
         out / "assets-generated"},
        {"so does a tool in a sub-folder of that build", out / "bench", src / "assets",
         out / "assets-generated"},
        {"an installed copy reads its data folder, not the tree", r / "prefix/bin",
         r / "prefix/share/mudfront", r / "prefix/share/mudfront"},
        {"a copy elsewhere finds nothing", r / "elsewhere/bin", {}, {}},
    };
    // No file is written into these two folders, so they have to be made explicitly.
    std::filesystem::create_directories(src / "build/default");
    std::filesystem::create_directories(r / "elsewhere/bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument is relative to the executable's folder: prefix/bin gives
        // prefix/share/mudfront. Paths compare element by element, so the ".." must already be
        // resolved in the result.
        auto found = Storage::DiscoverAssets(c.exeDir, src, out, "../share/mudfront");
        if (c.assets.empty()) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->assets, c.assets);
        EXPECT_EQ(found->generated, c.generated);
    }
    // Beside the executable beats the source tree: an assets folder inside the build wins.
    root.Write("out/assets/gameconfig.json", "{}");
    auto found = Storage::DiscoverAssets(out, src, out, "../share/mudfront");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->assets, out / "assets");
}

TEST_F(StorageTest, ShippedFilesAreReadFromTheAssetsFirstThenFromTheGeneratedAssets) {
    TempFolder generated;
    generated.Write("sounds/Shot.wav", "generated shot");
    // The same name exists in both folders with different text, so the text returned shows which
    // one was read.
    generated.Write("missionconfig.txt", "generated layout");
    Storage::SetGeneratedAssetsDir(generated.Path());
    EXPECT_EQ(Storage::ReadAssetText("missionconfig.txt"), "line one\nline two\n");  // shipped wins
    EXPECT_EQ(Storage::ReadAssetText("sounds/Shot.wav"), "generated shot");
    EXPECT_EQ(Storage::FindAsset("sounds/Shot.wav"), generated.Path() / "sounds/Shot.wav");
    EXPECT_TRUE(Storage::AssetExists("sounds/Shot.wav"));
    EXPECT_FALSE(Storage::AssetExists("sounds/Missing.wav"));
    EXPECT_EQ(Storage::ReadAssetText("sounds/Missing.wav"), std::nullopt);

    // The generated folder is no way out of the assets either.
    LogCapture log;
    // Both temporary folders are siblings, so this path leads from the assets folder to a file
    // that does exist. The empty result is thus a refusal, not an absence, and the logged error
    // confirms it.
    EXPECT_EQ(Storage::ReadAssetText("../" + generated.Path().filename().string() + "/sounds/Shot.wav"),
              std::nullopt);
    EXPECT_EQ(log.Errors(), 1);

    // With no shipped folder at all, the generated one still serves.
    Storage::SetFolders(data.Path(), {});
    Storage::SetGeneratedAssetsDir(generated.Path());
    EXPECT_EQ(Storage::ReadAssetText("sounds/Shot.wav"), "generated shot");
}
