#include "engine/platform/LinkOpener.h"

#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Spawn.h"

namespace engine {

bool DesktopLinkOpener::Open(const std::string& url) {
    // Only web addresses: anything else could make the opener run a local file.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("Link not opened: not a web address");
        return false;
    }
    if (!SpawnDetached({"xdg-open", url})) {
        Log::Warning("Link not opened: xdg-open could not be started");
        return false;
    }
    Log::Info("Opened link " + HttpClient::DescribeUrl(url));
    return true;
}

}  // namespace engine
