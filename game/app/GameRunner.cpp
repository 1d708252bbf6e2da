#include "app/GameRunner.h"

#include <cstdio>
#include <string>

#include "app/Main.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"

namespace {
// Headless runs without --frames stop after ten seconds of game time.
constexpr long long kDefaultHeadlessFrames = 600;
constexpr float kFrameTime = 1.0f / 60.0f;

int Finish(int code) {
    engine::Runtime::Reset();
    engine::Prefs::Close();
    return code;
}
}  // namespace

int RunGame(const CommandLine& options) {
    // A missing assets folder is logged here; start-up then names the file it could not read.
    engine::Storage::Init(options.dataDir, options.assetsDir);
    engine::Log::Info("Data folder " + engine::Storage::DataDir().string());
    engine::Prefs::Open(engine::Storage::DataDir());

    Main::RegisterScenes();
    engine::SceneManager::LoadScene(Main::kLoadingScene);
    if (Main::StartupFailed()) return Finish(1);

    engine::RunOptions run;
    run.deltaTime = kFrameTime;
    run.maxFrames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
    engine::Log::Info("Running headless for " + std::to_string(run.maxFrames) +
                      " frames at 60 frames per second");
    const long long frames = engine::Runtime::Run(run);
    char line[128];
    std::snprintf(line, sizeof line, "Stopped after %lld frames, %.2f s of game time", frames,
                  engine::Time::time);
    engine::Log::Info(line);
    return Finish(Main::StartupFailed() ? 1 : 0);
}
