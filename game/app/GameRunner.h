#pragma once

#include "app/CommandLine.h"

// One run of the game as `mudfront` starts it: the folders, the preferences, the scenes, start-up
// from "LoadingScene", then frames until the frame limit or a quit. Returns the exit code: 0, or 1
// when start-up could not go on (the reason is logged). With `--autoplay` the frames after start-up
// are one campaign battle played by the battle commander (app/BattleRunner.h).
int RunGame(const CommandLine& options);

// The steps of a run, for the battle harness and the benchmarks, which drive the frames themselves.
namespace GameRunner {

// One frame of game time: the game always runs at a fixed 60 frames per second.
inline constexpr float kFrameTime = 1.0f / 60.0f;

// Sends every log line to "mudfront.log" in the data folder (the previous run's kept as
// "mudfront.log.1") and sets how much of it the terminal shows. The game's own runs call it first.
void OpenLog(const CommandLine& options);
// Resolves the folders, opens the preferences and loads "LoadingScene" (which begins start-up).
// False when start-up stopped at once (the reason is logged).
bool Start(const CommandLine& options);
// Runs frames until start-up has handed over to the battle manager (the main menu, or the first
// battle for a new player), start-up fails, or `maxFrames` frames have run. True once handed over.
bool RunUntilMainMenu(long long maxFrames = 600);
// Ends every object, routine and scene and closes the preferences (saving them). Returns `code`.
int Finish(int code);

}  // namespace GameRunner
