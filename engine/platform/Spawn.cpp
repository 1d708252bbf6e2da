/*
 * Resolves a program name to a file and starts it with posix_spawn, handing the arguments over as
 * a list. A detached child goes into a shared list and is reaped at a later detached start or in
 * the final wait, while a child that is waited for is polled and reaped on the spot. The list has
 * no lock, so calls that touch it must not overlap across threads.
 */
#include "engine/platform/Spawn.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <thread>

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

std::optional<pid_t> Start(const std::vector<std::string>& argv) {
    if (argv.empty()) return std::nullopt;
    const std::filesystem::path program = FindProgram(argv[0]);
    if (program.empty()) return std::nullopt;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers lead into argv's own strings, so argv must stay unchanged until posix_spawn
    // returns.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ) != 0) return std::nullopt;
    return pid;
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv) {
    // waitpid gives 0 only for a child still running; ended children are reaped by this call, and
    // they and failed lookups leave the list.
    std::erase_if(Started(), [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    const std::optional<pid_t> pid = Start(argv);
    if (!pid) return false;
    Started().push_back(*pid);
    return true;
}

std::optional<int> RunAndWait(const std::vector<std::string>& argv, std::chrono::milliseconds limit) {
    const std::optional<pid_t> pid = Start(argv);
    if (!pid) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        // Polling instead of blocking is what lets the time limit be checked between tries.
        const pid_t done = waitpid(*pid, &status, WNOHANG);
        if (done == *pid) break;
        if (done < 0 && errno != EINTR) return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(*pid, SIGKILL);
            // The killed child must still be collected, or it would stay behind as a zombie.
            while (waitpid(*pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A child ended by a signal has no exit code, so it gives an empty result like a failed start
    // or a timeout.
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

bool ProgramExists(const std::string& program) {
    return !FindProgram(program).empty();
}

std::filesystem::path FindProgram(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? std::filesystem::path(program) : std::filesystem::path();
    std::string folders;
    // An override replaces PATH entirely, so an empty one finds no bare name.
    if (SearchPathOverride()) {
        folders = *SearchPathOverride();
    } else if (const char* path = std::getenv("PATH")) {
        folders = path;
    }
    std::stringstream dirs(folders);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // Empty entries are skipped, so "/a::/b" searches just /a and /b, not the current folder.
        if (dir.empty()) continue;
        std::filesystem::path candidate = std::filesystem::path(dir) / program;
        std::error_code ec;
        // Folders usually carry the execute bit too, so access alone would accept one.
        if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate, ec))
            return candidate;
    }
    return {};
}

void SetProgramSearchPath(std::optional<std::string> folders) {
    SearchPathOverride() = std::move(folders);
}

// Blocks until every listed child has ended, however long that takes.
void WaitForStartedPrograms() {
    for (pid_t pid : Started())
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    Started().clear();
}

}  // namespace engine
