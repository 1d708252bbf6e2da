#pragma once

#include <string>

#include "data/OrderedIntMap.h"

// Credits what the windows around the battles grant straight to the progress store, saved in the
// same write as whatever the caller staged just before (a flag of the progress document, plain
// keys set without saving), so a grant is on disk before the player is told of it and a flag
// can never be saved without its reward or the reward without its flag.
namespace RewardGrant {

// Credits every entry it knows (coins, experience, fuel, cash, booster packs and boosters, the
// bomber), saves, and returns what the player got as one line ("+100 coins"); empty when nothing.
std::string Credit(const Data::OrderedIntMap& items);
std::string Coins(int amount);
// Saves the store with what was staged, when no reward was due.
void Save();
// The icon sprite of a reward item (empty when it has none).
std::string IconOf(int itemId);
// A short name of a reward item for messages ("coins", "cash", ...).
std::string NameOf(int itemId);

}  // namespace RewardGrant
