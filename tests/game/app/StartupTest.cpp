/*
 * Runs the game's start-up and checks the order of its steps, what it leaves behind and how it
 * fails. One fixture loads scenes and steps frames itself, so a test can look at the state between
 * two frames; the other calls RunGame with command-line options and judges the exit code, the log
 * and the files left in the data folder. Scene, frame-end, log and progress events are recorded as
 * they happen and compared afterwards. Much of the state involved is static and outlives a single
 * test, so the fixtures reset it, and folders must be set before the loading scene is loaded.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameRunner.h"
#include "app/Main.h"
#include "data/IO.h"
#include "data/Items.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/image/ImageCodec.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "progress/LocalStore2.h"
#include "progress/LocalizationController.h"
#include "progress/WorldClock.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/DriverLeaks.h"
#include "tests/support/EngineTest.h"
#include "ui/ProgressPanelCtrl.h"

namespace {

using testing_storage::TempFolder;

const std::filesystem::path kShippedAssets = std::filesystem::path(MUDFRONT_SOURCE_DIR) / "assets";

// Reads in binary mode so the text can be compared byte for byte with what the game loaded. A file
// that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every value the loading bar is asked to show, with the game time it was asked at.
struct Shown {
    float value;
    double time;
};
// Kept outside the panel because the scene builder creates the panel, and the tests have no
// pointer to it. StartupTest::SetUp empties it, so indexes count from the start of the current
// test.
std::vector<Shown> gShown;

class RecordingPanel : public ProgressPanelCtrl {
public:
    void SetProgress(float progress) override {
        // The value is stored before the real panel sees it, so the record holds what was asked
        // for, whatever the base class does with it.
        gShown.push_back({progress, engine::Time::time});
        ProgressPanelCtrl::SetProgress(progress);
    }
};

// What happened around the hand-over, in order: scene activations, frame ends and Main's calls.
struct Timeline {
    struct Entry {
        std::string what;
        long long frame;
    };
    std::vector<Entry> entries;
    // Sampled while the battle manager's message is being logged. A look after the run would only
    // show that the text was read at some point, not that it was there in time.
    bool layoutReadAtBattleInit = false;

    Timeline() {
        loaded = engine::SceneManager::SceneLoaded().Add(
            [this](const std::string& name) { Add("loaded " + name); });
        rendered = engine::Runtime::Rendering().Add([this] { Add("rendered"); });
        // Messages are matched in full, so the wording of these two log lines is part of what the
        // tests rely on: with a changed text the entry would simply be absent.
        logged = engine::Log::MessageReceived().Add([this](const std::string& text, const std::string&,
                                                           engine::LogType) {
            if (text == "Start-up: sound manager Init") Add("sound Init");
            if (text == "Start-up: battle manager Init") {
                Add("battle Init");
                // A missing Items instance counts as "not read": the && stops before the null
                // pointer is used.
                layoutReadAtBattleInit = Items::instance && Items::instance->GetMissionConfig().has_value();
            }
        });
    }
    ~Timeline() {
        engine::Runtime::Rendering().Remove(rendered);
        engine::Log::MessageReceived().Remove(logged);
    }
    // Entries made in one frame share a frame number. Their position in the list gives the finer
    // order, the number tells whether two events fell in the same frame.
    void Add(std::string what) { entries.push_back({std::move(what), engine::Time::frameCount}); }
    // Index of the first entry named `what` (entries.size() when absent).
    std::size_t Find(const std::string& what, std::size_t from = 0) const {
        // The result for an absent name is larger than any real index. A check that `a` comes
        // before `b` therefore also passes when `b` never happened, so the last event of a chain
        // has to be checked for presence separately.
        for (std::size_t i = from; i < entries.size(); ++i)
            if (entries[i].what == what) return i;
        return entries.size();
    }
    int Count(const std::string& what) const {
        return static_cast<int>(
            std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.what == what; }));
    }

    engine::EventHandle loaded = 0, rendered = 0, logged = 0;
};

class StartupTest : public EngineTest {
protected:
    // The base fixture is set up first, then the folders and preferences, then the scenes.
    // Registering does not load anything: each test chooses its scene, and can still swap the
    // assets or the loading scene before that.
    void SetUp() override {
        EngineTest::SetUp();
        gShown.clear();
        UseAssets(kShippedAssets);
        Main::RegisterScenes();
    }
    // The base tear-down comes first, so whatever it destroys still finds the preferences and
    // storage open. startupError is static and would otherwise carry a failure into the next test.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Prefs::Close();
        engine::Storage::Reset();
        IO::_ResetForTests();
        Main::startupError.clear();
    }

    // Can be called again within a test to replace the assets folder while the data folder stays
    // the same. It has to come before the loading scene is loaded, because the configuration is
    // read in that very call.
    void UseAssets(const std::filesystem::path& assets) {
        engine::Storage::SetFolders(data.Path(), assets);
        engine::Prefs::Open(data.Path());
    }

    // "LoadingScene" as the game builds it, with a bar that records what it is asked to show.
    static void RegisterRecordingLoadingScene() {
        // Uses the name that SetUp has already registered, so it must run after SetUp and before
        // the scene is loaded. Setting the bar after AddComponent is early enough here, since Main
        // does not wake until the scene build is done.
        engine::SceneManager::Register(Main::kLoadingScene, [] {
            auto* panel = engine::GameObject::Create("ProgressPanel")->AddComponent<RecordingPanel>();
            engine::GameObject::Create("Main")->AddComponent<Main>()->ProgressPanel = panel;
        });
    }

    // Frames until the main scene is up and handed over (bounded: start-up takes about a second).
    void BootToMainScene() {
        // Stops at the first frame in which the main scene is active. The limit of 240 frames is
        // four seconds at 60 frames a second, so a start-up that hangs ends in a failed check
        // instead of an endless loop.
        for (int i = 0; i < 240 && engine::SceneManager::ActiveSceneName() != Main::kMainScene; ++i)
            Step();
        // One more frame, so that work following the scene's activation is finished before the
        // caller looks.
        Step();
        ASSERT_EQ(engine::SceneManager::ActiveSceneName(), Main::kMainScene);
    }

    TempFolder data;
};

TEST_F(StartupTest, ProgressBarShowsTheStartUpValuesInOrderAndNeverOne) {
    RegisterRecordingLoadingScene();
    engine::SceneManager::LoadScene(Main::kLoadingScene);
    ASSERT_FALSE(Main::StartupFailed()) << Main::startupError;
    // Configuration and store come in the frame Main is created.
    ASSERT_EQ(gShown.size(), 2u);
    EXPECT_FLOAT_EQ(gShown[0].value, 0.1f);
    EXPECT_FLOAT_EQ(gShown[1].value, 0.3f);

    BootToMainScene();
    // A further second of frames would bring out a late or repeated value, which the count of five
    // below would then catch.
    Step(60);
    ASSERT_EQ(gShown.size(), 5u);
    // Ranges are used because the exact values depend on how far the load has come. Neighbouring
    // ranges share only their end point, 0.6 and then 0.7, so the values cannot go backwards.
    const std::pair<float, float> ranges[] = {{0.4f, 0.6f}, {0.6f, 0.7f}, {0.7f, 0.9f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(gShown[2 + i].value, ranges[i].first) << i;
        EXPECT_LE(gShown[2 + i].value, ranges[i].second) << i;
    }
    // The load starts 0.2 s in; each later value comes at least 0.2 s after the one before.
    EXPECT_GE(gShown[2].time + engine::Time::kEpsilon, 0.2);
    // Frame times are sums of small steps and can land just under 0.2, for example after twelve
    // steps of 1/60 s. The epsilon absorbs that rounding.
    EXPECT_GE(gShown[3].time - gShown[2].time + engine::Time::kEpsilon, 0.2);
    EXPECT_GE(gShown[4].time - gShown[3].time + engine::Time::kEpsilon, 0.2);
    for (const Shown& s : gShown)
        EXPECT_LT(s.value, 1.0f);
}

TEST_F(StartupTest, TheMainSceneBringsTheLanguageTableAndTheWebClockWhichAsksAtOnce) {
    engine::LogCapture log;
    engine::SceneManager::LoadScene(Main::kLoadingScene);
    // Both are still null in the loading scene, which proves that the main scene creates them and
    // not the stores built earlier.
    EXPECT_EQ(LocalizationController::instance, nullptr);
    EXPECT_EQ(WorldClock::instance, nullptr);
    BootToMainScene();
    ASSERT_NE(LocalizationController::instance, nullptr);
    ASSERT_NE(WorldClock::instance, nullptr);
    // Localisation is switched off: no table, every word as written.
    EXPECT_TRUE(LocalizationController::instance->localizationEntries.empty());
    EXPECT_EQ(LocalizationController::instance->GetLocalizedWord("ENGLISH", 2), "ENGLISH");
    // The tests' clocks ask a port where nothing listens: the refusal is logged once.
    for (int i = 0; i < 200 && WorldClock::instance->attempts < 1; ++i) {
        // The refusal comes from a real connection attempt and not from game time, so each turn
        // waits for the client before it steps a frame. The loop gives up after 200 turns.
        engine::HttpClient::Shared().WaitForActivity(20);
        Step();
    }
    EXPECT_EQ(WorldClock::instance->attempts, 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "WorldClock: the time service"));
    // A failed request counts as an attempt but must not pass for a fetched time.
    EXPECT_FALSE(WorldClock::instance->timeFetched);
}

TEST_F(StartupTest, HandOverComesAfterActivationAndTheEndOfThatFrameSoundFirst) {
    Timeline timeline;
    engine::SceneManager::LoadScene(Main::kLoadingScene);
    BootToMainScene();

    const std::size_t loaded = timeline.Find("loaded MainScene");
    ASSERT_LT(loaded, timeline.entries.size());
    // The search starts at the scene load because the frames of the loading scene have left
    // "rendered" entries of their own.
    const std::size_t rendered = timeline.Find("rendered", loaded);
    const std::size_t sound = timeline.Find("sound Init");
    const std::size_t battle = timeline.Find("battle Init");
    // Battle is the last link of the chain below. With its presence assured, an earlier event that
    // is absent gets an index too large to pass its comparison.
    ASSERT_LT(battle, timeline.entries.size());
    EXPECT_LT(loaded, rendered);
    EXPECT_LT(rendered, sound);
    EXPECT_LT(sound, battle);
    EXPECT_EQ(timeline.entries[sound].frame, timeline.entries[loaded].frame) << "the end of that same frame";
    EXPECT_EQ(timeline.Count("sound Init"), 1);
    EXPECT_EQ(timeline.Count("battle Init"), 1);
    EXPECT_TRUE(timeline.layoutReadAtBattleInit);
}

TEST_F(StartupTest, StartUpBuildsTheStoresAndReadsTheLayoutTextAtOnce) {
    engine::SceneManager::LoadScene(Main::kLoadingScene);
    // No frame has been stepped yet, so everything checked up to the file comparison has to be
    // done within LoadScene itself.
    ASSERT_NE(Main::instance, nullptr);
    EXPECT_TRUE(Main::instance->loadFirstTime);
    EXPECT_TRUE(Main::instance->GetGameObject()->IsDontDestroyOnLoad());
    ASSERT_NE(Items::instance, nullptr);
    EXPECT_NE(LocalStore2::instance, nullptr);
    EXPECT_FALSE(Items::instance->GetAllSceneItems().empty());
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    EXPECT_EQ(engine::Application::sleepTimeout, engine::SleepTimeout::NeverSleep);
    ASSERT_TRUE(Items::instance->GetMissionConfig().has_value());
    EXPECT_EQ(*Items::instance->GetMissionConfig(), ReadFile(kShippedAssets / "missionconfig.txt"));

    // Main and the stores outlive the loading scene.
    Main* main = Main::instance;
    BootToMainScene();
    EXPECT_EQ(Main::instance, main);
    // An equal pointer alone could be a static left pointing at a destroyed object, so the object
    // is also asked whether it is alive.
    EXPECT_TRUE(main->IsAlive());
    EXPECT_NE(Items::instance, nullptr);
}

TEST_F(StartupTest, MissingLayoutFileLeavesTheTextAbsentAndStartUpGoesOn) {
    TempFolder assets;
    // Only the configuration is copied, which leaves missionconfig.txt missing. The configuration
    // is needed for start-up to succeed at all; the layout text is optional.
    std::filesystem::copy_file(kShippedAssets / "gameconfig.json", assets.Path() / "gameconfig.json");
    UseAssets(assets.Path());
    engine::LogCapture log;
    engine::SceneManager::LoadScene(Main::kLoadingScene);
    ASSERT_FALSE(Main::StartupFailed()) << Main::startupError;
    EXPECT_FALSE(Items::instance->GetMissionConfig().has_value());
    BootToMainScene();
    EXPECT_TRUE(log.Contains("Start-up: battle manager Init"));
    // An absent layout is no error: the run must reach the battle manager without a single error
    // entry.
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(StartupTest, PromotionPreloadWaitsASecondAndLoadsNothingWithoutLinks) {
    engine::SceneManager::LoadScene(Main::kLoadingScene);
    Step(50);  // 0.83 s
    EXPECT_TRUE(Items::instance->promoDescription.empty());
    // Together that makes 70 frames, about 1.17 s, just past the one-second wait. The two checks
    // thus enclose the moment of the preload from both sides.
    Step(20);
    EXPECT_EQ(Items::instance->promoDescription,
              "You are the captain of World War 1.Be ready for intense trench war");
    EXPECT_TRUE(Items::instance->promoAppImges.empty());
    EXPECT_FALSE(Items::instance->preloadedImages.has_value()) << "absent, not an empty list";
}

TEST_F(StartupTest, ASecondMainDoesNothing) {
    Timeline timeline;
    engine::SceneManager::LoadScene(Main::kLoadingScene);
    BootToMainScene();
    Main* first = Main::instance;
    Items* items = Items::instance;
    LocalStore2* store = LocalStore2::instance;

    // The loading scene opened again brings a second Main.
    engine::SceneManager::LoadScene(Main::kLoadingScene);
    // The first Main survives scene changes, so two exist now. Taking the last one relies on the
    // newest being listed at the end, and the ASSERT below stops the test if it is the first one
    // after all.
    Main* second = engine::FindObjectsOfType<Main>().back();
    ASSERT_NE(second, first);
    EXPECT_FALSE(second->loadFirstTime);
    EXPECT_TRUE(Main::created);
    EXPECT_EQ(Main::instance, first);
    EXPECT_EQ(Items::instance, items);
    EXPECT_EQ(LocalStore2::instance, store);
    EXPECT_FALSE(second->GetGameObject()->IsDontDestroyOnLoad());

    // Three seconds, well beyond the second or so that a start-up takes, so a background load
    // begun by the second Main would have switched scenes by now.
    Step(180);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), Main::kLoadingScene) << "no second background load";
    // One entry each, from the first start-up: the timeline has been listening since before it
    // began.
    EXPECT_EQ(timeline.Count("loaded MainScene"), 1);
    EXPECT_EQ(timeline.Count("battle Init"), 1);
}

TEST_F(StartupTest, StartingInTheMainSceneSkipsTheBackgroundLoad) {
    Timeline timeline;
    engine::SceneManager::LoadScene(Main::kMainScene);
    // The bar is attached so that its silence means something: without one, an empty record would
    // prove nothing about Main.
    auto* panel = engine::GameObject::Create("ProgressPanel")->AddComponent<RecordingPanel>();
    // Outside a scene build Main would wake before its bar is set: a template wakes it after.
    engine::Templates::Register("MainWithBar", [panel] {
        engine::GameObject* root = engine::GameObject::Create("Main");
        root->AddComponent<Main>()->ProgressPanel = panel;
        return root;
    });
    // Main wakes inside this call, with the main scene already active. The checks before Step see
    // what waking alone has done, those after it what the end of the frame adds.
    Main* main = engine::Instantiate("MainWithBar")->GetComponent<Main>();
    ASSERT_FALSE(Main::StartupFailed()) << Main::startupError;
    ASSERT_EQ(Main::instance, main);

    EXPECT_TRUE(gShown.empty()) << "progress is ignored once the main scene is active";
    EXPECT_EQ(main->_asyncLoad, nullptr);
    EXPECT_EQ(timeline.Count("battle Init"), 0) << "the hand-over waits for the end of the frame";
    Step();
    EXPECT_EQ(main->_asyncLoad, nullptr);
    EXPECT_EQ(timeline.Count("sound Init"), 1);
    EXPECT_EQ(timeline.Count("battle Init"), 1);
    EXPECT_LT(timeline.Find("rendered"), timeline.Find("sound Init"));
    EXPECT_TRUE(timeline.layoutReadAtBattleInit);
    // Two more seconds show that neither a delayed background load nor a late progress value
    // follows.
    Step(120);
    EXPECT_EQ(timeline.Count("loaded MainScene"), 1);
    EXPECT_TRUE(gShown.empty());
}

// The runner as `mudfront` uses it.
class GameRunTest : public EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        engine::Storage::Reset();
        IO::_ResetForTests();
        Main::startupError.clear();
    }
    // Handed to RunGame as the data folder. It lives as long as the test, so files written by the
    // run can still be examined after RunGame has returned.
    TempFolder data;
};

TEST_F(GameRunTest, ShippedContentBootsAndEndsAfterItsFrames) {
    CommandLine options;
    options.headless = true;
    // Has to be long enough for start-up to get past the hand-over, which the battle manager's log
    // line confirms below.
    options.frames = 90;
    options.dataDir = data.Path().string();
    options.assetsDir = kShippedAssets.string();
    engine::LogCapture log;
    EXPECT_EQ(RunGame(options), 0);
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_TRUE(log.Contains("Start-up: battle manager Init"));
    EXPECT_TRUE(log.Contains("Stopped after 90 frames"));
    EXPECT_TRUE(data.Exists(engine::Prefs::kFileName)) << "the progress store saved its new player";
}

TEST_F(GameRunTest, HeadlessScreenshotDrawsTheAutoplayedBattleOffScreen) {
    CommandLine options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 1;
    options.windowWidth = 640;
    options.windowHeight = 360;
    options.dataDir = data.Path().string();
    options.assetsDir = kShippedAssets.string();
    const std::filesystem::path file = data.Path() / "shot.png";
    options.screenshot = file.string();
    engine::LogCapture log;
    // The lambda confines driverLeaks to the call of RunGame: it is destroyed as soon as the exit
    // code is known, before the image is decoded and checked.
    const int code = [&] {
        DriverLeakPass driverLeaks;
        return RunGame(options);
    }();
    // Comes before the exit code is checked, so that a machine without such a renderer skips the
    // test instead of failing it.
    if (log.Contains("no off-screen renderer")) GTEST_SKIP() << "SDL can create no offscreen renderer here";
    ASSERT_EQ(code, 0);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    const engine::ImageDecodeResult png = engine::ImageCodec::Decode(bytes);
    ASSERT_TRUE(png.Ok()) << png.error;
    EXPECT_EQ(png.texture.Width(), 640);
    EXPECT_EQ(png.texture.Height(), 360);
    // The battle ended in a victory, so the player's soldiers in their khaki uniform stand on the
    // field, and the sky is above the ground.
    int khaki = 0;
    // Each channel may differ by at most 5, so red passes from 134 to 144. The margin allows for
    // slight shading without taking in the other colours of the field.
    for (const engine::Color32& c : png.texture.GetPixels())
        if (std::abs(c.r - 0x8b) < 6 && std::abs(c.g - 0x7d) < 6 && std::abs(c.b - 0x4a) < 6) ++khaki;
    EXPECT_GT(khaki, 50);
    // Rows count upwards from the bottom of the picture: 340 of 360 lies near the top edge and 20
    // near the lower one, both in the middle column.
    const engine::Color32 sky = png.texture.GetPixel(320, 340), ground = png.texture.GetPixel(320, 20);
    EXPECT_GT(sky.b, ground.b + 40);
}

TEST_F(GameRunTest, BrokenConfigurationStopsStartUpWithExitCodeOne) {
    struct Case {
        const char* why;
        const char* document;  // null: no file at all
        const char* expected;  // part of the error line
    };
    // The cases go from no file, through text that is not JSON, to valid JSON of the wrong shape.
    // The last two differ in that one lacks the item list and the other has an empty one.
    const Case cases[] = {
        {"no document", nullptr, "cannot be read"},
        {"not JSON", "{\"groups\": [", "cannot be imported"},
        {"a group without items", R"({"groups":[{"ROOT":{"subgroups":[]}}]})", "cannot be imported"},
        {"no record groups", R"({"groups":[{"ROOT":{"items":[],"subgroups":[]}}]})", "cannot be imported"},
    };
    for (const Case& c : cases) {
        // A new folder for every case, so the first really has no document and none sees that of
        // the case before.
        TempFolder assets;
        if (c.document != nullptr) assets.Write("gameconfig.json", c.document);
        CommandLine options;
        options.headless = true;
        options.frames = 30;
        options.dataDir = data.Path().string();
        options.assetsDir = assets.Path().string();
        engine::LogCapture log;
        EXPECT_EQ(RunGame(options), 1) << c.why;
        const std::string file = (assets.Path() / "gameconfig.json").string();
        // Path and problem have to stand in the same error entry; two entries with one half each
        // would not do.
        bool named = false;
        for (const auto& e : log.Entries())
            if (e.type == engine::LogType::Error && e.text.find(file) != std::string::npos &&
                e.text.find(c.expected) != std::string::npos)
                named = true;
        EXPECT_TRUE(named) << c.why << ": the error names the file and the problem";
        // From here on the checks show how early the run stopped: before the items, the main scene
        // and the preferences, and with no Main left behind.
        EXPECT_FALSE(log.Contains("Items loaded")) << c.why;
        EXPECT_FALSE(log.Contains("Scene \"MainScene\" loaded")) << c.why;
        EXPECT_FALSE(data.Exists(engine::Prefs::kFileName)) << c.why << ": no progress store was opened";
        EXPECT_EQ(Main::instance, nullptr) << c.why;
    }
}

TEST_F(GameRunTest, DataFolderThatCannotBeWrittenStopsStartUpWithExitCodeOne) {
    // A plain file where a folder is expected blocks both using that path and creating anything
    // below it, for root as well.
    data.Write("a-file", "not a folder");
    struct Case {
        const char* why;
        std::filesystem::path folder;
        bool needsPermissions;  // root writes anywhere, so read-only folders only stop other users
    };
    const Case cases[] = {
        {"a file where the folder should be", data.Path() / "a-file", false},
        {"a folder under a file", data.Path() / "a-file" / "mudfront", false},
        {"a read-only folder", data.Path() / "read-only", true},
    };
    std::filesystem::create_directory(data.Path() / "read-only");
    // Read and execute let the owner list and enter the folder, while creating a file in it fails.
    // The folder has to be created before its write permission is taken away.
    std::filesystem::permissions(data.Path() / "read-only",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    for (const Case& c : cases) {
        if (c.needsPermissions && ::geteuid() == 0) continue;
        CommandLine options;
        options.headless = true;
        options.frames = 30;
        options.dataDir = c.folder.string();
        options.assetsDir = kShippedAssets.string();
        engine::LogCapture log;
        EXPECT_EQ(RunGame(options), 1) << c.why;
        // Counted, not just noted, so that the same problem reported twice fails as well.
        int named = 0;
        for (const auto& e : log.Entries())
            if (e.type == engine::LogType::Error && e.text.find(c.folder.string()) != std::string::npos &&
                e.text.find("data folder") != std::string::npos && e.text.find(": ") != std::string::npos)
                ++named;
        EXPECT_EQ(named, 1) << c.why << ": one error names the folder and the reason";
        // A find result of 0 means that the message begins with this text. The reason that follows
        // comes from the system and is left open.
        EXPECT_EQ(Main::startupError.find("Cannot start: the data folder " + c.folder.string()), 0u) << c.why;
        EXPECT_FALSE(log.Contains("Start-up: begins")) << c.why;
        EXPECT_FALSE(log.Contains("SaveStoreData")) << c.why;
        // Cleared for each case, so the next one cannot pass on the message of this one.
        Main::startupError.clear();
    }
    std::filesystem::permissions(data.Path() / "read-only", std::filesystem::perms::owner_all);
    // Exactly the two entries made by the test itself may be there, so a preferences file or a new
    // folder beside them would fail too.
    EXPECT_TRUE(data.Names() == (std::vector<std::string>{"a-file", "read-only"})) << "no probe file is left";
}

}  // namespace
