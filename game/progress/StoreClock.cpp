/*
 * Converts between civil dates, second counts and stored text, and works out how long fuel
 * production has run. Both text readers take the text apart with Number and Expect, then hand the
 * fields to Build, which checks their ranges before FromCivil does the arithmetic. NowLocal builds
 * its count through the same FromCivil, so a parsed time and the present one can be subtracted
 * directly, as FuelProductionTime does. The shared state is pinnedNow, which replaces the system
 * clock while it holds a value.
 */
#include "progress/StoreClock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

#include "data/ItemIds.h"
#include "data/Items.h"
#include "data/Truncate.h"
#include "engine/log/Log.h"

namespace StoreClock {

namespace {

std::optional<LocalSeconds> pinnedNow;

// Days of the civil date counted from 0001-01-01.
long long DaysFromCivil(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    const sys_days origin{std::chrono::year{1} / January / 1};
    return (date - origin).count();
}

bool ValidDate(int year, int month, int day) {
    // The upper limit matches the four year digits that both text forms hold.
    if (year < 1 || year > 9999) return false;
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day < 0 ? 0 : day)}};
    // ok() knows the month lengths, so 30 February is refused, and 29 February outside a leap
    // year.
    return month >= 1 && month <= 12 && day >= 1 && ymd.ok();
}

// Reads 1 to `maxDigits` digits at `pos` (exactly `maxDigits` when `exact`).
bool Number(std::string_view s, std::size_t& pos, int maxDigits, bool exact, int& out) {
    int digits = 0;
    int value = 0;
    while (pos < s.size() && digits < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++digits;
    }
    // On failure `pos` may already have moved past some digits while `out` stays untouched, so a
    // caller has to give up rather than go on from `pos`.
    if (digits == 0 || (exact && digits != maxDigits)) return false;
    out = value;
    return true;
}

bool Expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

std::optional<LocalSeconds> Build(int year, int month, int day, int hour, int minute, int second) {
    if (!ValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        return std::nullopt;
    return FromCivil(year, month, day, hour, minute, second);
}

std::optional<LocalSeconds> ParseInvariant(std::string_view s) {
    std::size_t pos = 0;
    int y, mo, d, h, mi, sec;
    // || stops at the first failure, so the fields are read strictly left to right with `pos`
    // carried along. The closing size test refuses trailing text.
    if (!Number(s, pos, 4, true, y) || !Expect(s, pos, '-') || !Number(s, pos, 2, true, mo) ||
        !Expect(s, pos, '-') || !Number(s, pos, 2, true, d) || !Expect(s, pos, 'T') ||
        !Number(s, pos, 2, true, h) || !Expect(s, pos, ':') || !Number(s, pos, 2, true, mi) ||
        !Expect(s, pos, ':') || !Number(s, pos, 2, true, sec) || pos != s.size())
        return std::nullopt;
    return Build(y, mo, d, h, mi, sec);
}

std::optional<LocalSeconds> ParseGeneral(std::string_view s) {
    std::size_t pos = 0;
    int mo, d, y, h, mi, sec;
    // The month comes before the day: "3/5/2024 7:08:09 PM" is 5 March 2024, 19:08:09.
    if (!Number(s, pos, 2, false, mo) || !Expect(s, pos, '/') || !Number(s, pos, 2, false, d) ||
        !Expect(s, pos, '/') || !Number(s, pos, 4, true, y) || !Expect(s, pos, ' ') ||
        !Number(s, pos, 2, false, h) || !Expect(s, pos, ':') || !Number(s, pos, 2, true, mi) ||
        !Expect(s, pos, ':') || !Number(s, pos, 2, true, sec))
        return std::nullopt;
    if (pos == s.size()) return Build(y, mo, d, h, mi, sec);
    if (!Expect(s, pos, ' ')) return std::nullopt;
    const std::string_view marker = s.substr(pos);
    // Tested before the conversion below, which would otherwise let "0:15:00 AM" pass as a quarter
    // past midnight.
    if (h < 1 || h > 12) return std::nullopt;
    if (marker == "AM")
        h = h == 12 ? 0 : h;
    else if (marker == "PM")
        h = h == 12 ? 12 : h + 12;
    else
        return std::nullopt;
    return Build(y, mo, d, h, mi, sec);
}

}  // namespace

// Does no range checks of its own; Build makes them for parsed text. Day 2 of year 1 at 01:00:00
// gives 1 * 86400 + 3600 = 90000.
LocalSeconds FromCivil(int year, int month, int day, int hour, int minute, int second) {
    return DaysFromCivil(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL + second;
}

LocalSeconds NowLocal() {
    if (pinnedNow) return *pinnedNow;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0.
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec);
}

void SetNowForTests(std::optional<LocalSeconds> now) {
    pinnedNow = now;
}

std::string Format(LocalSeconds time) {
    using namespace std::chrono;
    long long days = time / 86400;
    long long rest = time % 86400;
    // Division rounds towards zero, so a time before year 1 needs a borrowed day: -1 becomes day
    // -1 with 86399 seconds, the last second of the day before the origin.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const sys_days origin{std::chrono::year{1} / January / 1};
    const year_month_day ymd{origin + std::chrono::days{days}};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), rest / 3600,
                  rest / 60 % 60, rest % 60);
    return text;
}

std::optional<LocalSeconds> Parse(std::string_view text) {
    // No text fits both forms, as one needs four digits before its first separator and the other
    // at most two, so the order of the attempts does not affect the result.
    if (auto t = ParseInvariant(text)) return t;
    return ParseGeneral(text);
}

int FuelProductionTime(const std::string& storedStart, const std::function<void(int)>& start) {
    if (!storedStart.empty()) {
        // The result is negative when the stored start lies ahead of the local clock, for instance
        // after the clock was set back. The clamp keeps a very long span from wrapping when it is
        // narrowed to int.
        if (const std::optional<LocalSeconds> since = Parse(storedStart))
            return static_cast<int>(std::clamp<long long>(
                NowLocal() - *since, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        // A start that can never be read would stop refills for good.
        engine::Log::Error("The fuel production start cannot be read; production restarts now");
        start(0);
        return 0;
    }
    const Data::ResourceItemData* fuel =
        Items::instance ? Items::instance->GetResourceItem(Data::Ids::FUEL) : nullptr;
    // With a max of 10 and a productionTime of 300, the start is placed 3000 seconds back. Without
    // a fuel record it is placed at the present.
    const int elapsed =
        fuel != nullptr ? Data::Truncate(static_cast<float>(fuel->max) * fuel->productionTime) : 0;
    // The caller gets the same number that `start` was given, so the stored start and the returned
    // time agree.
    start(elapsed);
    return elapsed;
}

}  // namespace StoreClock
