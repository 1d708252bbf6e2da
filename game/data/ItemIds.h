#pragma once

#include <cstdint>

// Item ids of the configuration document that the code compares against. The document must give
// these items exactly these ids.
namespace Data::Ids {

// Resources and cost types.
inline constexpr std::int32_t COINS = 148;
inline constexpr std::int32_t COURAGE = 151;
inline constexpr std::int32_t RAGE = 152;
inline constexpr std::int32_t EXPERIENCE = 155;
inline constexpr std::int32_t FUEL = 257;
inline constexpr std::int32_t CASH = 272;

// Ordered lists.
inline constexpr std::int32_t GROUND_ROSTER = 159;
inline constexpr std::int32_t AIR_ROSTER = 645;
inline constexpr std::int32_t TRUCK_LIST = 260;
inline constexpr std::int32_t BATTLE_BOOSTERS = 451;
inline constexpr std::int32_t BOSS_LIST = 223;
inline constexpr std::int32_t OPPONENT_ROSTER = 265;
inline constexpr std::int32_t MAP_UNLOCK_OFFERS = 308;
inline constexpr std::int32_t SEVEN_DAY_REWARDS = 544;
inline constexpr std::int32_t PROMOTED_GAMES = 703;

// Tutorials marked as played by the first-battle tutorials.
inline constexpr std::int32_t TUTORIAL_FIRST = 112;
inline constexpr std::int32_t TUTORIAL_117 = 117;
inline constexpr std::int32_t TUTORIAL_118 = 118;
inline constexpr std::int32_t TUTORIAL_664 = 664;

// Shop tabs and sets.
inline constexpr std::int32_t SHOP_MAIN_TAB = 286;
inline constexpr std::int32_t SHOP_BOOSTER_TAB = 658;
inline constexpr std::int32_t SHOP_SET_285 = 285;
inline constexpr std::int32_t SHOP_COMBO_ROW = 694;
inline constexpr std::int32_t SHOP_SET_701 = 701;

// Crates and special rewards.
inline constexpr std::int32_t MILITARY_CRATE = 291;
inline constexpr std::int32_t LEGENDARY_CRATE = 292;
inline constexpr std::int32_t BOOSTER_CRATE = 535;
inline constexpr std::int32_t BOMBER_REWARD = 545;

// Mission numbers.
inline constexpr std::int32_t CUSTOM_MISSION = 692;
inline constexpr std::int32_t MISSION_WITHOUT_STATIONARY = 296;
inline constexpr std::int32_t MULTIPLAYER_MISSION = 101;

}  // namespace Data::Ids
