/*
 * Forks one child process per numbered task and brings each task's text back through a pipe. Run
 * loops in the parent: it fills the free worker slots, delivers what is next in order, then polls
 * the pipes of the running children. A pipe that reaches its end means that child is done; the
 * child is then reaped, and its exit code decides whether its text counts. Results that come early
 * wait in a map until the indexes before them are delivered.
 */
#include "app/BattleWorkers.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <vector>

namespace BattleWorkers {

namespace {

// Writes the whole text, retrying short writes; false when the pipe broke.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

struct Child {
    pid_t pid = -1;
    int index = 0;
    std::string text;
};

}  // namespace

void Run(int count, int workers, const std::function<std::string(int)>& task,
         const std::function<void(int, const std::optional<std::string>&)>& deliver) {
    workers = std::max(1, workers);
    std::map<int, std::optional<std::string>> finished;  // index to text, awaiting delivery
    std::map<int, Child> running;                        // read end of the pipe to its child
    int next = 0;
    int delivered = 0;

    auto deliverReady = [&] {
        // With 1 and 2 finished but 0 still running, nothing goes out; once 0 is in, all three are
        // delivered in a row.
        for (auto it = finished.find(delivered); it != finished.end(); it = finished.find(delivered)) {
            deliver(delivered, it->second);
            finished.erase(it);
            ++delivered;
        }
    };

    while (delivered < count) {
        while (next < count && static_cast<int>(running.size()) < workers) {
            const int index = next++;
            int fds[2];
            if (::pipe(fds) != 0) {
                // A task that cannot start still gets an entry, or delivery would stop at its
                // index forever.
                finished[index] = std::nullopt;
                continue;
            }
            // Buffered output would otherwise be written once more by the child.
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid < 0) {
                ::close(fds[0]);
                ::close(fds[1]);
                finished[index] = std::nullopt;
                continue;
            }
            if (pid == 0) {
                ::close(fds[0]);
                // The fork copied the read ends of the other children's pipes, which this child
                // has no use for.
                for (const auto& [fd, child] : running)
                    ::close(fd);
                const bool written = WriteAll(fds[1], task(index));
                ::close(fds[1]);
                // No exit handlers: they belong to the parent (its temporary folders, its output).
                ::_exit(written ? 0 : 1);
            }
            ::close(fds[1]);
            // The parent has closed its write end, so the child holds the last one and read
            // returns 0 when the child is done.
            running[fds[0]] = Child{pid, index, {}};
        }
        deliverReady();
        if (running.empty()) continue;

        std::vector<pollfd> polls;
        for (const auto& [fd, child] : running)
            polls.push_back(pollfd{fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
        for (const pollfd& p : polls) {
            // Zero also after an interrupted poll, so the round is simply repeated.
            if (p.revents == 0) continue;
            Child& child = running[p.fd];
            char buffer[65536];
            const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                // One read per round; longer texts are put together over several, which also keeps
                // a child from blocking on a full pipe.
                child.text.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            ::close(p.fd);
            int status = 0;
            while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
            }
            // A child whose write failed exits with 1, so partial text is dropped.
            const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            finished[child.index] = ok ? std::optional<std::string>(std::move(child.text)) : std::nullopt;
            running.erase(p.fd);
        }
    }
    // A failed poll leaves children behind; collect them so none is left a zombie.
    for (auto& [fd, child] : running) {
        ::close(fd);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        finished[child.index] = std::nullopt;
    }
    // Tasks not yet started when poll failed are delivered as nullopt too.
    while (next < count)
        finished[next++] = std::nullopt;
    deliverReady();
}

}  // namespace BattleWorkers
