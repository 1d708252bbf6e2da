#include "progress/WorldClock.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"

namespace {

std::optional<std::string> testUrl;

bool Digits(std::string_view s, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > s.size()) return false;
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

WorldClock::TimePoint WorldClock::MinTime() {
    using namespace std::chrono;
    return sys_seconds{sys_days{year{1} / January / 1}};
}

void WorldClock::_SetServiceUrlForTests(std::optional<std::string> url) { testUrl = std::move(url); }

std::optional<WorldClock::TimePoint> WorldClock::ParseAnswer(std::string_view body) {
    engine::json::ParseOptions options;
    options.strict = true;
    options.maxDepth = 8;
    options.maxBytes = 64 * 1024;
    const engine::json::ParseResult parsed = engine::json::Parse(body, options);
    if (!parsed) return std::nullopt;
    const engine::json::Value* field = parsed.value.Find("currentDateTime");
    if (field == nullptr || !field->IsString()) return std::nullopt;
    const std::string text = field->DecodedString();
    int y, mo, d, h, mi;
    if (!Digits(text, 0, 4, y) || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
        !Digits(text, 8, 2, d) || text[10] != 'T' || !Digits(text, 11, 2, h) || text[13] != ':' ||
        !Digits(text, 14, 2, mi))
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok() || h > 23 || mi > 59) return std::nullopt;
    return sys_seconds{sys_days{ymd}} + hours{h} + minutes{mi};
}

WorldClock::TimePoint WorldClock::GetWorldTime() const {
    if (!timeFetched) return MinTime();
    const double elapsed = engine::Time::realtimeSinceStartup - fetchedTime;
    return timeStamp + std::chrono::seconds{static_cast<long long>(elapsed)};
}

void WorldClock::Awake() {
    instance = this;
    std::string url = testUrl.value_or(std::string(kServiceUrl));
    if (!testUrl && url.rfind("https://", 0) != 0) {
        engine::Log::Error("WorldClock: the time service must be reached over https; not fetching");
        return;
    }
    StartCoroutine(_FetchRoutine(std::move(url)));
}

void WorldClock::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::Routine WorldClock::_FetchRoutine(std::string url) {
    attempts = 0;
    while (!timeFetched && attempts < kMaxAttempts) {
        // The answer outlives this routine if the clock is destroyed mid-request.
        auto answer = std::make_shared<std::optional<engine::HttpResult>>();
        const engine::HttpRequestHandle request =
            engine::HttpClient::Shared().Get(url, [answer](engine::HttpResult result) { *answer = std::move(result); });
        if (request.IsValid()) co_await engine::WaitUntil([answer] { return answer->has_value(); });
        if (answer->has_value() && (*answer)->IsSuccess()) {
            if (const std::optional<TimePoint> time = ParseAnswer((*answer)->body)) {
                engine::Log::Info("world time fetched!");
                timeStamp = *time;
                fetchedTime = engine::Time::realtimeSinceStartup;
                timeFetched = true;
            } else {
                engine::Log::Error("WorldClock: the time service's answer is not a time; retrying");
            }
        }
        ++attempts;
        if (timeFetched) break;
        co_await engine::WaitForSecondsRealtime(kRetrySeconds);
    }
}
