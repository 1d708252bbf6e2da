#pragma once

#include <map>
#include <vector>

// The progress the battle harness gives the player before a campaign mission: that of a player who
// has won every campaign mission before it, in order, at the first try.
//
// Starting from a new player's progress (every tutorial counted as played), for each mission k
// before the one to play:
// - the first-win rewards and gifts of k are collected: coins, experience, cash and counted
//   boosters (crates and other rewards are not opened);
// - k is recorded as won in its location;
// - every unit that is now unlocked is hired, paying its hire price when the coins cover it (a unit
//   whose price is not covered yet is hired at a later mission, and the last ones for nothing);
//   hire rewards are collected;
// - upgrades: while the coins cover it, the deck unit with the lowest level (the first in the
//   deck on ties) whose next level the rank allows is raised by one, paying its price and
//   collecting its rewards.
// The deck is rebuilt after every mission: the Rifleman, then the unlocked ground units that
// arrived last (by the mission after which they were first unlocked; roster order on ties) up to
// five ground units, then the unlocked support units the same way until the deck is full; any
// free slot left takes more ground units. Arrival, not the unlock value, orders them: vehicles
// unlock by first-location wins and the rest by rank, and those two numbers do not compare.
namespace CampaignProgress {

struct Summary {
    int mission = 0;  // the mission about to be played
    int rank = 0;
    int xp = 0;
    int coins = 0;
    int cash = 0;
    int hired = 0;
    int hiredFree = 0;  // hired without their price being covered
    int upgrades = 0;
    std::vector<int> deck;
    std::map<int, int> levels;    // deck unit to level
    std::map<int, int> arrivals;  // unlocked unit to the mission after which it was first unlocked
};

// Applies the progress for `mission` to the live progress store; needs the configuration and the
// store (start-up done). Returns what it gave.
Summary Apply(int mission);
// The deck the policy builds from the player's current unlocks, capacity `capacity`; units the
// last Apply saw arrive are ordered by arrival, any others by unlock rank.
std::vector<int> ChooseDeck(int capacity);

}  // namespace CampaignProgress
