/*
 * Works out from three stored values (next day index, cycle, day of the last claim) which reward
 * can be taken. Read turns them into a State and stores nothing. Claim reads afresh, so a repeated
 * or outdated request is refused, then stages the new position and has RewardGrant credit what
 * RewardsOf adds up.
 */
#include "ui/windows/DailyRewardsCalendar.h"

#include <algorithm>

#include "data/Config.h"
#include "data/Items.h"
#include "data/Truncate.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "progress/StoreClock.h"
#include "ui/windows/RewardGrant.h"

namespace {

constexpr long long kSecondsPerDay = 86400;
constexpr long long kNever = -1;

long long LastDay() {
    const std::string text = engine::Prefs::GetString(DailyRewardsCalendar::kLastDayKey, "");
    if (text.empty()) return kNever;
    // stoll stops at the first character it cannot use, so the used length is checked as well:
    // "12x" parses as 12 but is rejected. Rejected text counts as never, which leaves the next day
    // claimable.
    try {
        std::size_t used = 0;
        const long long v = std::stoll(text, &used);
        if (used == text.size() && v >= 0) return v;
    } catch (...) {
    }
    engine::Log::Warning("Daily rewards: the stored last day \"" + text +
                         "\" is unreadable; counted as never");
    return kNever;
}

}  // namespace

long long DailyRewardsCalendar::Today() {
    return StoreClock::NowLocal() / kSecondsPerDay;
}

// Cycle 0 leaves n unchanged. With a multiplier of 0.5, an amount of 10 in cycle 2 gives 0.5 * 20
// + 10 = 20.
int DailyRewardsCalendar::CycleAmount(int n, int cycle) {
    return Data::Truncate(__Config::dailyRewardCycleMultiplier * static_cast<float>(n * cycle)) + n;
}

Data::OrderedIntMap DailyRewardsCalendar::RewardsOf(int rewardId, int cycle) {
    Data::OrderedIntMap out;
    const Data::DailyRewardItemData* r =
        Items::instance != nullptr ? Items::instance->GetDailyRewardItem(rewardId) : nullptr;
    if (r == nullptr) return out;
    for (const auto& [id, n] : r->rewards)
        out.Set(id, out.Get(id, 0) + CycleAmount(n, cycle));
    for (const auto& [id, n] : r->gifts)
        out.Set(id, out.Get(id, 0) + CycleAmount(n, cycle));
    // Linked rewards count 1 in any cycle, and an id already present from the entries above is not
    // raised.
    for (int id : r->linkedRewards)
        if (!out.Contains(id)) out.Add(id, 1);
    return out;
}

DailyRewardsCalendar::State DailyRewardsCalendar::Read() {
    State s;
    if (Items::instance != nullptr) s.days = Items::instance->GetSevenDaysRewards();
    if (s.days.empty()) return s;
    const int n = static_cast<int>(s.days.size());
    int next = engine::Prefs::GetInt(kNextDayKey, 0);
    s.cycle = std::max(0, engine::Prefs::GetInt(kCycleKey, 0));
    // The index is clamped for this reading only; the stored value stays until a claim replaces
    // it.
    if (next < 0 || next >= n) {
        static bool warned = false;
        if (!warned)
            engine::Log::Warning("Daily rewards: stored day " + std::to_string(next) + " is out of range");
        warned = true;
        next = std::clamp(next, 0, n - 1);
    }
    s.collected.assign(s.days.begin(), s.days.begin() + next);
    const long long last = LastDay();
    const long long today = Today();
    if (last == kNever || today > last) {
        s.ready = s.days[static_cast<std::size_t>(next)];
    } else {
        s.tomorrow = s.days[static_cast<std::size_t>(next)];
        if (today < last) {
            s.message = kClockBehindText;
            static long long warnedFor = kNever;
            if (warnedFor != last)
                engine::Log::Warning("Daily rewards: the clock is " + std::to_string(last - today) +
                                     " day(s) before the last claim; nothing is ready");
            warnedFor = last;
        }
    }
    return s;
}

std::string DailyRewardsCalendar::Claim(int rewardId) {
    const State s = Read();
    if (s.ready < 0 || s.ready != rewardId) return {};
    const int n = static_cast<int>(s.days.size());
    // With seven days, claiming the last one gives 6 + 1 = 7, so the index goes back to 0 and the
    // cycle rises by one.
    int next = static_cast<int>(s.collected.size()) + 1;
    int cycle = s.cycle;
    if (next >= n) {
        next = 0;
        ++cycle;
    }
    // Staged unsaved: the credit below writes them with the reward.
    engine::Prefs::SetInt(kNextDayKey, next);
    engine::Prefs::SetInt(kCycleKey, cycle);
    engine::Prefs::SetString(kLastDayKey, std::to_string(Today()));
    // Uses the cycle the reward was offered in, not the one just staged.
    std::string said = RewardGrant::Credit(RewardsOf(rewardId, s.cycle));
    // The caller takes an empty string as a refusal, so a successful claim must return some text.
    if (said.empty()) said = "Reward taken";
    return said;
}
