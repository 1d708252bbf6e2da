#include "data/IO.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/image/ImageCodec.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Storage.h"
#include "tests/engine/image/ImageFixtures.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"

namespace {

using testing_storage::TempFolder;
using TexturePtr = std::shared_ptr<const engine::Texture>;

// Copies by length, so zero bytes inside a PNG do not cut the text short.
std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A 3x2 picture, so a decoded texture can be told from other images.
std::string PicturePng() {
    engine::Texture texture(3, 2);
    texture.Fill({10, 20, 30, 255});
    return AsText(engine::ImageCodec::EncodePng(texture));
}

// Adds no behaviour; StartRun attaches it to an object and hands it to IO as the host.
class LoaderHost : public engine::Component {};

// Records one load's answer.
struct Answer {
    // Separates a load that answered with a null texture, which is how a refusal arrives, from one
    // that has not answered yet.
    bool called = false;
    TexturePtr texture;
    IO::Callback Callback() {
        // Captures the address of this Answer, so the object must stay in place and outlive the
        // load.
        return [this](TexturePtr t) {
            called = true;
            texture = std::move(t);
        };
    }
};

class IOTest : public EngineTest {
protected:
    IOTest() {
        // One request per connection, so stopping the server never waits on an idle keep-alive.
        server.set_keep_alive_max_count(1);
        // httplib runs handlers on its own threads while the test thread reads the counter, hence
        // the atomic.
        server.Get(R"(/pic/.*)", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(PicturePng(), "image/png");
        });
        server.Get("/error-page", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            // The body is a good picture, so the status alone has to cause the refusal.
            res.status = 404;
            res.set_content(PicturePng(), "image/png");
        });
        server.Get("/text", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("<html>not a picture</html>", "text/html");
        });
        server.Get("/huge-picture", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(AsText(image_fixtures::kClaims5000), "image/png");
        });
        // A real picture padded past the byte cap: it would decode, so only the cap refuses it.
        server.Get("/padded", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(PicturePng() + std::string(IO::kMaxImageBytes, '\0'), "image/png");
        });
    }

    void SetUp() override {
        EngineTest::SetUp();
        // The folder is set before the run starts, so cache files land under the temporary folder
        // that CacheEntries lists.
        engine::Storage::SetFolders(data.Path(), {});
        StartRun();
    }
    // Undoes SetUp in reverse: the loader first, then storage, then the engine fixture.
    void TearDown() override {
        IO::_ResetForTests();
        engine::Storage::Reset();
        EngineTest::TearDown();
    }

    // A fresh run of the game: nothing in memory, the same data folder.
    void StartRun() {
        IO::_ResetForTests();
        ResetEngine();
        // Made after the engine reset, so the host belongs to the new run and not to the one just
        // cleared.
        host = engine::GameObject::Create("Loader")->AddComponent<LoaderHost>();
        IO::_SetHostForTests(host);
        const std::string local = "http://127.0.0.1:" + std::to_string(running.port);
        // The lambda keeps its own copy of the address, since the local string is gone by the time
        // a download calls it.
        IO::_SetDownloadRewriteForTests([local](const std::string& url) {
            const std::string from = "https://cdn.test";
            return url.starts_with(from) ? local + url.substr(from.size()) : url;
        });
    }

    // Gives an address that the rewrite leaves alone, so the loader sees plain http.
    std::string Http(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(running.port) + path;
    }

    // Runs frames until the load has answered, bounded so a broken transfer fails the test.
    void Load(const std::string& url, Answer& answer) {
        IO::TryGetTextureFromPath(url, answer.Callback());
        // An answer given within the call above skips the loop; otherwise each round waits for
        // network activity and then steps one frame, up to 500 times.
        for (int i = 0; i < 500 && !answer.called; ++i) {
            engine::HttpClient::Shared().WaitForActivity(20);
            Step();
        }
        // A fatal assertion leaves this helper but not the calling test, which carries on to its
        // own checks.
        ASSERT_TRUE(answer.called) << url;
    }

    // Counts folders as well as files. A cache folder that does not exist yields an empty list,
    // because the error_code overload then returns the end iterator instead of throwing.
    std::vector<std::filesystem::path> CacheEntries() const {
        std::vector<std::filesystem::path> out;
        const auto folder = data.Path() / "data" / "cadobjectsthumbs";
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
            out.push_back(e.path());
        return out;
    }

    TempFolder data;
    httplib::Server server;
    // Declared after the server it refers to, so it is destroyed first, while that server still
    // exists.
    testsupport::LoopbackServer running{server};
    std::atomic<int> hits{0};
    LoaderHost* host = nullptr;
};

TEST_F(IOTest, HttpsPictureComesFromTheNetworkThenMemoryThenDisk) {
    // Path pieces, a query and ".." in the address must not shape the cache path.
    const std::string url = "https://cdn.test/pic/x/y/../z.png?w=1&h=2&p=..%2F..%2Fetc";

    Answer first;
    engine::LogCapture log;
    Load(url, first);
    ASSERT_NE(first.texture, nullptr);
    EXPECT_EQ(first.texture->Width(), 3);
    EXPECT_EQ(hits, 1);
    const std::vector<std::filesystem::path> entries = CacheEntries();
    // Subfolders would be listed too, so a single entry means the file lies directly in the cache
    // folder.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], IO::CachePath(url));
    // The name is a digest of the whole address, so slashes, dots and the query cannot act as path
    // parts.
    EXPECT_EQ(entries[0].filename().string(), IO::_Sha256Hex(url) + ".png");
    EXPECT_TRUE(log.Contains(engine::LogType::Info, "Saved Data to: "));

    // Same run: answered at once from memory, with the same texture.
    Answer second;
    // Called directly because Load would run frames and hide an answer that came late.
    IO::TryGetTextureFromPath(url, second.Callback());
    EXPECT_TRUE(second.called);
    // Compares pointers: memory must hand back the same object, not a second decode.
    EXPECT_EQ(second.texture, first.texture);
    EXPECT_EQ(hits, 1);

    // A later run reads the disk file without a download.
    StartRun();
    Answer later;
    // Memory is empty after StartRun and the counter stays at 1, so the picture can only have come
    // from disk.
    Load(url, later);
    ASSERT_NE(later.texture, nullptr);
    EXPECT_EQ(later.texture->Width(), 3);
    EXPECT_EQ(later.texture->Height(), 2);
    EXPECT_EQ(hits, 1);
}

TEST_F(IOTest, PlainHttpIsDownloadedInEveryRunAndNeverWritten) {
    const std::string url = Http("/pic/plain.png");
    Answer first;
    Load(url, first);
    ASSERT_NE(first.texture, nullptr);
    EXPECT_TRUE(CacheEntries().empty());
    EXPECT_FALSE(std::filesystem::exists(IO::CachePath(url)));

    StartRun();
    Answer again;
    Load(url, again);
    ASSERT_NE(again.texture, nullptr);
    // Two runs make two requests, since the first left nothing on disk to reuse.
    EXPECT_EQ(hits, 2);
    EXPECT_TRUE(CacheEntries().empty());
}

TEST_F(IOTest, AnswersThatAreNotAUsablePictureAreNeitherCachedNorWritten) {
    struct Case {
        const char* path;
        const char* why;
    };
    // Each path is refused for a different reason; /nowhere has no handler, so httplib itself
    // answers 404.
    const Case cases[] = {
        {"/error-page", "a 404 whose body is a picture"},
        {"/text", "a 200 whose body is not a picture"},
        {"/huge-picture", "a picture larger than the side cap"},
        {"/padded", "a body over the byte cap"},
        {"/nowhere", "no such page"},
    };
    for (const Case& c : cases) {
        const std::string url = std::string("https://cdn.test") + c.path;
        Answer answer;
        Load(url, answer);
        EXPECT_EQ(answer.texture, nullptr) << c.why;
        // The failure must not be remembered under the address either, or the null would be taken
        // for a loaded picture.
        EXPECT_FALSE(IO::cachedTextures.contains(url)) << c.why;
    }
    EXPECT_TRUE(CacheEntries().empty());
}

TEST_F(IOTest, UnreadableCacheFileIsFetchedAgainAndReplaced) {
    const std::string url = "https://cdn.test/pic/c.png";
    std::filesystem::create_directories(IO::CachePath(url).parent_path());
    // Plants the garbage at the exact path the loader will look up. Write takes a path relative to
    // the temporary folder, so the prefix is stripped first.
    data.Write((IO::CachePath(url).lexically_relative(data.Path())).string(), "garbage");

    Answer answer;
    Load(url, answer);
    ASSERT_NE(answer.texture, nullptr);
    EXPECT_EQ(hits, 1);
    // The file must now equal the served body byte for byte, so the garbage was overwritten and
    // not merely ignored.
    EXPECT_EQ(data.Read(IO::CachePath(url).lexically_relative(data.Path()).string()), PicturePng());
}

TEST_F(IOTest, LocalFileLoadsWithoutBeingCopiedToTheCache) {
    data.Write("local.png", PicturePng());
    const std::string path = (data.Path() / "local.png").string();
    Answer answer;
    Load(path, answer);
    ASSERT_NE(answer.texture, nullptr);
    // A local file is still kept in memory, keyed by its path as given.
    EXPECT_TRUE(IO::cachedTextures.contains(path));
    EXPECT_TRUE(CacheEntries().empty());

    Answer missing;
    // A missing file must answer with null; a load that stayed silent would fail inside Load.
    Load((data.Path() / "absent.png").string(), missing);
    EXPECT_EQ(missing.texture, nullptr);
}

TEST_F(IOTest, SaveDataLogsWhereItWroteOrTwoWarnings) {
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    const std::filesystem::path good = data.Path() / "new" / "folder" / "f.bin";
    {
        engine::LogCapture log;
        EXPECT_TRUE(IO::SaveData(good, bytes));
        std::string slashed = good.string();
        // The log shows backslashes whatever the platform uses, so /a/f.bin is expected as
        // \a\f.bin.
        std::replace(slashed.begin(), slashed.end(), '/', '\\');
        EXPECT_TRUE(log.Contains(engine::LogType::Info, "Saved Data to: " + slashed));
        // Neither new nor new/folder existed before, so SaveData has to create the parents itself.
        EXPECT_EQ(data.Read("new/folder/f.bin"), std::string("\1\2\3"));
    }
    {
        // The folder it needs is a file, so the write cannot happen.
        data.Write("blocker", "x");
        const std::filesystem::path bad = data.Path() / "blocker" / "f.bin";
        engine::LogCapture log;
        EXPECT_FALSE(IO::SaveData(bad, bytes));
        // One warning names the path and the other carries the error, as the two checks below
        // confirm.
        EXPECT_EQ(log.Warnings(), 2);
        std::string slashed = bad.string();
        std::replace(slashed.begin(), slashed.end(), '/', '\\');
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Failed To Save Data to: " + slashed));
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Error: "));
    }
}

// The lengths exercise the padding. The 56-byte text needs a second block, because 56 bytes plus
// the marker byte and the 8-byte length make 65, one over the 64-byte block. The 1000-byte text
// fills 15 blocks and leaves 40 bytes for the last.
TEST(IODigestTest, Sha256MatchesTheStandardVectors) {
    struct Case {
        std::string text;
        const char* hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IO::_Sha256Hex(c.text), c.hex) << c.text.size();
}

}  // namespace
