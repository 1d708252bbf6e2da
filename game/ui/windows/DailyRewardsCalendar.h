#pragma once

#include <string>
#include <vector>

#include "data/OrderedIntMap.h"

// The seven-day reward calendar: one reward per calendar day of the store's clock, taken in list
// order; after the last day a new cycle starts with larger amounts. A missed day loses nothing:
// the next day in line is simply ready again. A clock set back before the last claim makes
// nothing ready until it passes that day again; nothing is changed or saved then.
class DailyRewardsCalendar {
public:
    static constexpr const char* kNextDayKey = "daily_rewards_next";
    static constexpr const char* kCycleKey = "daily_rewards_cycle";
    static constexpr const char* kLastDayKey = "daily_rewards_last_day";
    static constexpr const char* kClockBehindText =
        "Your clock is set before your last reward. The next one waits until that day has passed.";

    struct State {
        std::vector<int> days;
        std::vector<int> collected;
        int ready = -1;
        int tomorrow = -1;
        int cycle = 0;
        // Shown to the player when the clock cannot be trusted.
        std::string message;
    };

    // The calendar as the clock stands now.
    static State Read();
    // Takes the ready reward: credits it with the cycle's amounts, moves the calendar on and saves
    // both in one write. Returns what was credited as a line for the player, or nothing when that
    // reward is not ready.
    static std::string Claim(int rewardId);

    // The calendar day of the store clock.
    static long long Today();
    // Amount of an entry in a cycle.
    static int CycleAmount(int n, int cycle);
    // Every entry (rewards, then gifts, then linked rewards) with the cycle's amounts.
    static Data::OrderedIntMap RewardsOf(int rewardId, int cycle);
};
