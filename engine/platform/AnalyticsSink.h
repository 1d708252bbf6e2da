#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// An analytics sink that appends each event as one JSON line {"name", "time", "session"} to a
// file; at `maxBytes` the file moves to `path` + ".1" (replacing the older one) and a new one
// starts. Write failures are logged once and otherwise ignored.
class AnalyticsSink {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1u << 20;

    AnalyticsSink(std::filesystem::path path, std::uintmax_t maxBytes = kDefaultMaxBytes);
    // `time` is seconds since the epoch.
    void Send(std::string_view name, long long time, int session);
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    std::uintmax_t _maxBytes;
    bool _failureLogged = false;
};

}  // namespace engine
