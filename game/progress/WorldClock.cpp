/*
 * Fetches the UTC time over HTTP and turns it into a running clock. Awake picks the address and
 * starts _FetchRoutine, which sends a request, waits for the reply and hands its body to
 * ParseAnswer. On success the routine stores the parsed time next to the real-time reading of that
 * moment. GetWorldTime derives its result from that pair, and callers that ask before the first
 * success get MinTime.
 */
#include "progress/WorldClock.h"

#include <cstdio>
#include <memory>

#include "engine/core/Time.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"

namespace {

// While set, this replaces kServiceUrl and skips the https check. Awake copies it, so a change
// does not reach a fetch that is already running.
std::optional<std::string> testUrl;

// Reads exactly `count` decimal digits from `pos`; a sign or a space fails. The length test comes
// first, so a short text is refused before it is indexed. After a failure `out` may hold part of a
// number: "2a" leaves 2.
bool Digits(std::string_view s, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > s.size()) return false;
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// yyyy-MM-ddTHH:mm, as the service writes it.
std::string TimeText(WorldClock::TimePoint time) {
    using namespace std::chrono;
    // Rounding down to the day keeps the remainder between 0 and 24 hours even for times before
    // 1970, which the clock fields below rely on.
    const sys_days day = floor<days>(time);
    const year_month_day ymd{day};
    const hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()));
    return text;
}

}  // namespace

WorldClock::TimePoint WorldClock::MinTime() {
    using namespace std::chrono;
    return sys_seconds{sys_days{year{1} / January / 1}};
}

void WorldClock::_SetServiceUrlForTests(std::optional<std::string> url) {
    testUrl = std::move(url);
}

std::optional<WorldClock::TimePoint> WorldClock::ParseAnswer(std::string_view body) {
    engine::json::ParseOptions options;
    // The body comes from outside the program, so the parser is told to be strict and to accept at
    // most 8 levels and 65536 bytes.
    options.strict = true;
    options.maxDepth = 8;
    options.maxBytes = 64 * 1024;
    const engine::json::ParseResult parsed = engine::json::Parse(body, options);
    if (!parsed) return std::nullopt;
    const engine::json::Value* field = parsed.value.Find("currentDateTime");
    if (field == nullptr || !field->IsString()) return std::nullopt;
    const std::string text = field->DecodedString();
    int y, mo, d, h, mi;
    // Each Digits call proves that the text reaches the separator tested next. For a
    // four-character text, text[4] is the string's terminator, which is not '-', so the test fails
    // cleanly. Whatever follows the minutes is ignored: "2024-03-05T07:09Z" gives 07:09.
    if (!Digits(text, 0, 4, y) || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
        !Digits(text, 8, 2, d) || text[10] != 'T' || !Digits(text, 11, 2, h) || text[13] != ':' ||
        !Digits(text, 14, 2, mi))
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Two digits can still name an impossible date or time. ok() refuses 2023-02-29 or month 13,
    // and the other tests refuse 24:00 and 12:60.
    if (!ymd.ok() || h > 23 || mi > 59) return std::nullopt;
    return sys_seconds{sys_days{ymd}} + hours{h} + minutes{mi};
}

WorldClock::TimePoint WorldClock::GetWorldTime() const {
    if (!timeFetched) return MinTime();
    // The cast drops the fraction: fetched at 12.0 and asked at 15.9, the clock has moved on by 3
    // seconds.
    const double elapsed = engine::Time::realtimeSinceStartup - fetchedTime;
    return timeStamp + std::chrono::seconds{static_cast<long long>(elapsed)};
}

void WorldClock::Awake() {
    instance = this;
    if (!fetchEnabled) return;
    std::string url = testUrl.value_or(std::string(kServiceUrl));
    // rfind with position 0 can match at the start alone, so this is a prefix test.
    if (!testUrl && url.rfind("https://", 0) != 0) {
        engine::Log::Error("WorldClock: the time service must be reached over https; not fetching");
        return;
    }
    StartCoroutine(_FetchRoutine(std::move(url)));
}

void WorldClock::OnDestroy() {
    // A later clock may have taken over `instance` in its own Awake; the test keeps that one
    // registered.
    if (instance == this) instance = nullptr;
}

engine::Routine WorldClock::_FetchRoutine(std::string url) {
    attempts = 0;
    // Each kind of failure is logged once: the clock retries every 5 s for hours.
    bool unreachableLogged = false;
    bool badAnswerLogged = false;
    // With 5 s between tries, 10000 tries span at least 50000 s, almost 14 hours.
    while (!timeFetched && attempts < kMaxAttempts) {
        // Held in a member: the answer outlives this routine if the clock dies mid-request, and
        // no non-trivial local lives across the wait below.
        _answer = std::make_shared<std::optional<engine::HttpResult>>();
        const engine::HttpRequestHandle request = engine::HttpClient::Shared().Get(
            url, [answer = _answer](engine::HttpResult result) { *answer = std::move(result); });
        // A request that did not start is not waited for, since nothing might ever fill the slot;
        // the empty slot then counts as a network failure below.
        if (request.IsValid()) co_await engine::WaitUntil([this] { return _answer->has_value(); });
        if (!_answer->has_value() || (*_answer)->IsNetworkError()) {
            if (!unreachableLogged) {
                unreachableLogged = true;
                const std::string why =
                    _answer->has_value() ? (*_answer)->error : "the request did not start";
                engine::Log::Warning("WorldClock: the time service " + engine::HttpClient::DescribeUrl(url) +
                                     " cannot be reached (" + why + "); retrying every 5 s");
            }
        } else if (const std::optional<TimePoint> time =
                       (*_answer)->IsSuccess() ? ParseAnswer((*_answer)->body) : std::nullopt) {
            engine::Log::Info("world time fetched!");
            engine::Log::Info(TimeText(*time));
            // The time and the real-time reading belong together and are set without a wait
            // between them, so GetWorldTime cannot see one without the other.
            timeStamp = *time;
            fetchedTime = engine::Time::realtimeSinceStartup;
            timeFetched = true;
        } else if (!badAnswerLogged) {
            badAnswerLogged = true;
            engine::Log::Error("WorldClock: the time service answered " + std::to_string((*_answer)->status) +
                               " without a time; retrying every 5 s");
        }
        _answer.reset();
        ++attempts;
        // Leaves before the retry delay, which a finished fetch does not need.
        if (timeFetched) break;
        co_await engine::WaitForSecondsRealtime(kRetrySeconds);
    }
}
