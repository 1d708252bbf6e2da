#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/net/HttpClient.h"

// The UTC time from a web time service: fetched once after start-up (retrying every 5 s until a
// valid answer arrives), then advanced by the time elapsed since on a monotonic clock, so changing
// the device clock does not move it.
class WorldClock : public engine::Component {
public:
    static inline WorldClock* instance = nullptr;

    using TimePoint = std::chrono::sys_seconds;

    // The service answers a JSON object whose "currentDateTime" starts with yyyy-MM-ddTHH:mm.
    static constexpr std::string_view kServiceUrl = "https://worldclockapi.com/api/json/utc/now";
    static constexpr int kMaxAttempts = 10000;
    static constexpr float kRetrySeconds = 5.0f;
    // Off for runs that only play battles (the battle harness, the battle benchmarks), which have
    // no use for the world time: a clock created then sends nothing.
    static inline bool fetchEnabled = true;

    // Before a fetch, 0001-01-01 00:00:00; afterwards the fetched time plus the time since.
    TimePoint GetWorldTime() const;
    static TimePoint MinTime();

    // Reads "currentDateTime" of a service answer to the minute; nothing when the body is not such
    // an answer.
    static std::optional<TimePoint> ParseAnswer(std::string_view body);

    // Tests only: the address asked, taken by instances created afterwards. Only https addresses
    // are used otherwise; this one may be a loopback http server.
    static void _SetServiceUrlForTests(std::optional<std::string> url);

    bool timeFetched = false;
    TimePoint timeStamp = MinTime();
    // Real time since start-up (monotonic) at the fetch.
    double fetchedTime = 0.0;
    int attempts = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine _FetchRoutine(std::string url);

    std::shared_ptr<std::optional<engine::HttpResult>> _answer;
};
