#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Options of the `mudfront` executable.
struct CommandLine {
    bool headless = false;
    bool help = false;
    // After start-up, play one campaign battle with the battle commander and stop.
    bool autoplay = false;
    // Show every log line on the terminal, not only warnings, errors and start-up steps.
    bool verbose = false;
    long long frames = -1;  // stop after this many frames; -1 runs until the game quits
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string assetsDir;
    // Write the last frame drawn to this PNG file when the run ends.
    std::string screenshot;
    // With autoplay: the campaign mission to play (0: the first one not won yet), and the battle's
    // game time at which the screenshot is taken (negative: when the run ends; a battle that ends
    // sooner is taken at its end).
    int mission = 0;
    double screenshotTime = -1.0;
    // Write the game's status (scene, windows, battle, resources) to this JSON file every second.
    std::string statusFile;
    // On SIGUSR1, write the next frame drawn to this folder as shot-N.png.
    std::string screenshotOnSignal;
    // Window (or off-screen frame) size; 0 x 0: the window size kept, else 1280 x 720.
    int windowWidth = 0;
    int windowHeight = 0;
    // Development builds: open the rendering performance test instead of the game.
    bool performanceTest = false;

    // Parses argv; on failure returns nullopt and sets `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};
