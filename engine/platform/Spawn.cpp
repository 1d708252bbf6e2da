#include "engine/platform/Spawn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace engine {

namespace {

std::optional<std::string>& SearchPathOverride() {
    static std::optional<std::string> folders;
    return folders;
}

std::vector<pid_t>& Started() {
    static std::vector<pid_t> started;
    return started;
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::erase_if(Started(), [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    const std::filesystem::path program = FindProgram(argv[0]);
    if (program.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ) != 0) return false;
    Started().push_back(pid);
    return true;
}

bool ProgramExists(const std::string& program) {
    return !FindProgram(program).empty();
}

std::filesystem::path FindProgram(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? std::filesystem::path(program) : std::filesystem::path();
    std::string folders;
    if (SearchPathOverride()) {
        folders = *SearchPathOverride();
    } else if (const char* path = std::getenv("PATH")) {
        folders = path;
    }
    std::stringstream dirs(folders);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty()) continue;
        std::filesystem::path candidate = std::filesystem::path(dir) / program;
        std::error_code ec;
        if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate, ec))
            return candidate;
    }
    return {};
}

void SetProgramSearchPath(std::optional<std::string> folders) {
    SearchPathOverride() = std::move(folders);
}

void WaitForStartedPrograms() {
    for (pid_t pid : Started())
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    Started().clear();
}

}  // namespace engine
