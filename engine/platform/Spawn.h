#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Starts `argv[0]` (looked up on the program search path) with exactly these arguments: no shell
// sees them. Does not wait; finished children are reaped on later calls. False when it could not
// be started.
bool SpawnDetached(const std::vector<std::string>& argv);

// Starts `argv[0]` like SpawnDetached and waits for it to end, at most `limit` (then it is killed).
// Its exit status; nullopt when it could not be started, was killed or ran past the limit.
std::optional<int> RunAndWait(const std::vector<std::string>& argv, std::chrono::milliseconds limit);

// Whether `program` is found on the program search path.
bool ProgramExists(const std::string& program);

// The executable `program` names on the search path; empty when there is none. A name holding a
// '/' is taken as it is.
std::filesystem::path FindProgram(const std::string& program);

// Folders (':'-separated) searched for programs in place of PATH; nullopt goes back to PATH.
// Tests point it at a folder of fake programs.
void SetProgramSearchPath(std::optional<std::string> folders);

// Waits for every program SpawnDetached started to end.
void WaitForStartedPrograms();

}  // namespace engine
