#include "engine/platform/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"

extern char** environ;

namespace engine {

bool DesktopLinkOpener::Open(const std::string& url) {
    // Only web addresses: anything else could make the opener run a local file.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("Link not opened: not a web address");
        return false;
    }
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    // Openers started earlier are reaped here, so none is left a zombie and none is waited for.
    static std::vector<pid_t> started;
    std::erase_if(started, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Warning("Link not opened: xdg-open could not be started");
        return false;
    }
    started.push_back(pid);
    Log::Info("Opened link " + HttpClient::DescribeUrl(url));
    return true;
}

}  // namespace engine
