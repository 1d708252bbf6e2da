#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "engine/audio/AudioMixer.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/log/Log.h"
#include "engine/platform/DesktopNotifications.h"
#include "engine/random/Random.h"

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
    GameRunner::OpenLog(*cl);
    engine::Log::Step("Mud Front starting");
    if (cl->seed) engine::Log::Info("Random seed " + std::to_string(*cl->seed));
    // Headless frames run as fast as the machine allows, faster than anyone could listen.
    if (cl->headless) {
        engine::Log::Info("Audio: headless; sound is off (null mixer)");
    } else {
        engine::AudioMixer::Install(engine::sdl::SdlAudio::Open());
    }

    // Real notifications only from the game itself: the shipped records reach the desktop.
    static engine::DesktopNotifications notifications;
    if (!cl->headless) engine::LocalNotifications::SetCurrent(&notifications);

    const int code = RunGame(*cl);
    engine::AudioMixer::Install(nullptr);  // closes the device
    engine::Log::Step(code == 0 ? "Mud Front exiting" : "Mud Front stopped: start-up failed");
    engine::Log::CloseFile();
    return code;
}
