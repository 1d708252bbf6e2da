#pragma once

#include <string>
#include <vector>

namespace engine {

// Starts `argv[0]` (looked up on PATH) with exactly these arguments: no shell sees them. Does not
// wait; finished children are reaped on later calls. False when it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

// Whether `program` is found on PATH.
bool ProgramExists(const std::string& program);

}  // namespace engine
