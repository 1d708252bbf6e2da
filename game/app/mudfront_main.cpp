#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "engine/log/Log.h"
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
    engine::Log::Info("Mud Front starting");
    if (cl->seed) engine::Log::Info("Random seed " + std::to_string(*cl->seed));

    const int code = RunGame(*cl);
    engine::Log::Info(code == 0 ? "Mud Front exiting" : "Mud Front stopped: start-up failed");
    return code;
}
