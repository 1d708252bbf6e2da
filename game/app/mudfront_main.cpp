#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

namespace {
// Headless runs without --frames stop after ten seconds of game time.
constexpr long long kDefaultHeadlessFrames = 600;
constexpr float kFrameTime = 1.0f / 60.0f;
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::Parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "mudfront: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (cl->seed) engine::Random::Seed(*cl->seed);
    engine::Log::Info("Mud Front starting");
    if (cl->seed) engine::Log::Info("Random seed " + std::to_string(*cl->seed));
    if (!cl->headless) engine::Log::Info("No window backend yet; running headless");

    engine::SceneManager::Register("LoadingScene", [] {});
    engine::SceneManager::LoadScene("LoadingScene");

    engine::RunOptions options;
    options.deltaTime = kFrameTime;
    options.maxFrames = cl->frames >= 0 ? cl->frames : kDefaultHeadlessFrames;
    engine::Log::Info("Running headless for " + std::to_string(options.maxFrames) +
                      " frames at 60 frames per second");
    long long frames = engine::Runtime::Run(options);
    char line[128];
    std::snprintf(line, sizeof line, "Stopped after %lld frames, %.2f s of game time", frames,
                  engine::Time::time);
    engine::Log::Info(line);

    engine::Runtime::Reset();
    engine::Log::Info("Mud Front exiting");
    return 0;
}
