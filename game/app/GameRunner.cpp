#include "app/GameRunner.h"

#include <cstdio>
#include <string>

#include "app/BattleRunner.h"
#include "app/Main.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"

namespace {
// Headless runs without --frames stop after ten seconds of game time.
constexpr long long kDefaultHeadlessFrames = 600;
}  // namespace

namespace GameRunner {

void OpenLog(const CommandLine& options) {
    engine::Log::SetVerbose(options.verbose);
    engine::Storage::InitDataDir(options.dataDir);
    // A folder that cannot be used is reported once, by start-up.
    if (engine::CheckWritableFolder(engine::Storage::DataDir()))
        engine::Log::OpenFile(engine::Storage::DataDir() / "mudfront.log");
}

bool Start(const CommandLine& options) {
    // A missing assets folder is logged here; start-up then names the file it could not read.
    engine::Storage::Init(options.dataDir, options.assetsDir);
    engine::Log::Step("Data folder " + engine::Storage::DataDir().string());
    if (!engine::Storage::AssetsDir().empty()) {
        const auto& generated = engine::Storage::GeneratedAssetsDir();
        engine::Log::Step("Assets " + engine::Storage::AssetsDir().string() +
                          (generated.empty() || generated == engine::Storage::AssetsDir()
                               ? std::string()
                               : " and " + generated.string()));
    }
    // Without a usable data folder every save would fail and the progress be lost at exit.
    std::string reason;
    if (!engine::CheckWritableFolder(engine::Storage::DataDir(), &reason)) {
        Main::FailStartup("Cannot start: the data folder " + engine::Storage::DataDir().string() +
                          " cannot be used (" + reason + "), so no progress could be saved");
        return false;
    }
    engine::Prefs::Open(engine::Storage::DataDir());

    Main::RegisterScenes();
    engine::SceneManager::LoadScene(Main::kLoadingScene);
    return !Main::StartupFailed();
}

bool RunUntilMainMenu(long long maxFrames) {
    for (long long frame = 0; frame < maxFrames; ++frame) {
        if (Main::handedOver) return true;
        if (Main::StartupFailed() || engine::Application::IsQuitRequested()) return false;
        engine::Runtime::Step(kFrameTime);
    }
    return Main::handedOver;
}

int Finish(int code) {
    engine::Runtime::Reset();
    engine::Prefs::Close();
    return code;
}

}  // namespace GameRunner

int RunGame(const CommandLine& options) {
    // A start-up failure keeps its reason in Main::startupError and ends the run with code 1, here
    // or after the frames below; a window backend shows that reason in a message box first.
    if (!GameRunner::Start(options)) return GameRunner::Finish(1);

    if (options.autoplay) {
        if (!GameRunner::RunUntilMainMenu()) {
            engine::Log::Error("Start-up did not reach the main menu; no battle is played");
            return GameRunner::Finish(1);
        }
        const int code = BattleRunner::AutoplayOneBattle(options.seed.value_or(1));
        return GameRunner::Finish(code);
    }

    const long long maxFrames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
    engine::Log::Step("Running headless for " + std::to_string(maxFrames) +
                      " frames at 60 frames per second");
    long long frames = 0;
    while (frames < maxFrames && !engine::Application::IsQuitRequested()) {
        // Headless frames take no time, but answers from the network do: while a request is in
        // flight a frame lasts up to its own sixtieth of a second, as in a window, so a run of N
        // frames hears what a player would. Nothing waits while no request is out.
        if (engine::HttpClient::Shared().PendingCount() > 0)
            engine::HttpClient::Shared().WaitForActivity(static_cast<int>(GameRunner::kFrameTime * 1000.0f));
        engine::Runtime::Step(GameRunner::kFrameTime);
        ++frames;
    }
    char line[128];
    std::snprintf(line, sizeof line, "Stopped after %lld frames, %.2f s of game time", frames,
                  engine::Time::time);
    engine::Log::Step(line);
    return GameRunner::Finish(Main::StartupFailed() ? 1 : 0);
}
