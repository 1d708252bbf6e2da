#pragma once

#include "app/CommandLine.h"

// One run of the game as `mudfront` starts it: the folders, the preferences, the scenes, start-up
// from "LoadingScene", then frames until the frame limit or a quit. Returns the exit code: 0, or 1
// when start-up could not go on (the reason is logged).
int RunGame(const CommandLine& options);
