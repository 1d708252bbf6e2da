#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

// The game's fixed value sets. Fields, saved progress and messages hold the plain number, so every
// enumeration is backed by a 32-bit signed integer and converts with static_cast.
namespace Data {

enum class ENVIRONMENT : std::int32_t { PRODUCTION = 0, DEVELOPMENT = 1, STAGING = 2 };

enum class MissionType : std::int32_t { CAMPAIGN = 0, BOSSES = 1, CHALLENGES = 2, CUSTOM = 3 };

enum class LocationType : std::int32_t { LOCATION_1 = 0, GALLIPOLI = 1, SOMME = 2 };

// Item ids of the three location records; the names match LocationType one to one.
enum class LocationIDs : std::int32_t { LOCATION_1 = 445, GALLIPOLI = 448, SOMME = 449 };

enum class SceneItemIDs : std::int32_t {
    SOLDIER = 56,
    OFFICER = 57,
    FLAMETHROWER = 60,
    SNIPER = 58,
    MACHINEGUNGUY = 59,
    ARTILLERY_CONTROLLER = 74,
    BUNKER = 75,
    SNIPER_TOWER = 90,
    PARATROOPER = 250,
    MINE = 251,
    STROMTROOPER = 255,
    BAZOOKA = 252,
    GRANADE = 195,
    GAS = 66,
    MASK = 68,
    USER_ARTILLERY = 76,
    ARTILLERY = 73,
    MG_TOWER = 115,
    FIGHTER_JET = 141,
    GENERATOR = 211,
    GRANADE_INFANTRY = 264,
    GHILLIE_MAN = 705,
    MORTAR = 644,
    GAS_AIR = 647,
    ANTI_TANK = 646,
    ARTILLERY_AIR = 648,
    MONEY_BONUS_ITEM = 153,
    JEEP = 259,
    M4_SHERMAN = 263,
    MARK_V = 295,
    PILLBOX = 297,
    SPY_GIRL = 348,
    TIME_BOMB = 349,
    COMMANDO = 408,
    MORTAR_INFANTRY = 410,
    BOMBER = 411,
    DOUBLE_FLAMETHROWER = 549,
    BOSS_GRUNT = 226,
    MAD_MARKO = 248,
    MEGA_MAN = 553,
    KATYUSHA = 552,
    WHISKEY_JACK = 551,
    THUNDER_HUNTER = 628,
    WIRE = 643,
    SMG_TROOPER = 696,
    ARMORED_CAR = 695,
    TRENCH_SHOTGUN = 697,
    OFFICER_GRANADER = 264,  // a second name of GRANADE_INFANTRY
    CZECH_HEDGEHOG = 294,
};

enum class BoosterPackItemIDs : std::int32_t {
    ATTACK_2X = 108,
    PRODUCTION_2X = 106,
    SHIELD = 107,
    REINFORCEMENT = 649,
    ARTILLERY_SUPPORT = 650,
    MEDIC_KIT = 651,
    TIME_FILLER = 711,
};

enum class State : std::int32_t {
    ENTRY = 0,
    IDLE = 1,
    WALK = 2,
    ATTACK = 3,
    RELOAD = 4,
    SHAKE = 5,
    DESTROYED = 6
};

// These three start at -1: a zeroed field means MEDIUM, MEDIUM and GROUPED_AGGRESSIVE.
// The stat kinds of the stat-at-level rule; the troops and boosters windows' stat bars show them.
enum class LevelStatType : std::int32_t { DAMAGE = 0, HEALTH = 1, RANGE = 2, SPEED = 3, DURATION = 4 };

enum class Difficulty : std::int32_t { EASY = -1, MEDIUM = 0, HARD = 1, NIGHTMARE = 2 };
enum class MapLength : std::int32_t { SHORT = -1, MEDIUM = 0, LONG = 1 };
enum class AISetting : std::int32_t { AGGRESSIVE = -1, GROUPED_AGGRESSIVE = 0, DEFENSIVE = 1, BALANCED = 2 };

enum class SkinColor : std::int32_t { DEFAULT = 0, YELLOW = 1, RED = 2, BLUE = 3 };

enum class MultiplayerMode : std::int32_t {
    NONE = 0,
    LOCAL_WIFI = 1,
    LOCAL_BLUETOOTH = 2,
    ONLINE = 3,
    NPC = 4
};

// Names of the enumerations that are looked up or written by name.
template <class E>
using EnumNames = std::span<const std::pair<std::string_view, E>>;

EnumNames<LocationType> LocationTypeNames();
// In ascending id order (445, 448, 449).
EnumNames<LocationIDs> LocationIDsNames();
// All 49 names in declaration order; 264 stands under both of its names.
EnumNames<SceneItemIDs> SceneItemIDsNames();

// The first name of a value (GRANADE_INFANTRY for 264); empty for a value without a name.
std::string_view NameOf(LocationType value);
std::string_view NameOf(LocationIDs value);
std::string_view NameOf(SceneItemIDs value);

std::optional<LocationType> ParseLocationType(std::string_view name);
std::optional<LocationIDs> ParseLocationIDs(std::string_view name);
std::optional<SceneItemIDs> ParseSceneItemIDs(std::string_view name);

// The location record id of a location type, found by reading the type's name as a LocationIDs
// name, trying the ids in ascending order.
std::optional<LocationIDs> LocationIdOf(LocationType type);

}  // namespace Data
