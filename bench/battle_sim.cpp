// The headless battle harness: plays battles with the battle commander as fast as the machine
// allows and prints one line per battle. See SimOptions::Usage for the options.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/BattleRunner.h"
#include "app/SimOptions.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = SimOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "battle_sim: %s\n%s", error.c_str(), SimOptions::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(SimOptions::Usage().c_str(), stdout);
        return 0;
    }
    return BattleRunner::RunHarness(*options, std::cout);
}
