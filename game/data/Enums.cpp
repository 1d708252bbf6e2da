/*
 * Keeps the name tables of three enumerations and looks them up in both directions. The overloads
 * of NameOf and the Parse functions pass their table to two shared templates, which scan it from
 * the front. LocationIdOf chains both directions, using the name as the bridge between a location
 * type and its record id.
 */
#include "data/Enums.h"

#include <array>

namespace Data {

namespace {

using LT = LocationType;
using LI = LocationIDs;
using SI = SceneItemIDs;

// These names must stay equal to those in kLocationIds, because LocationIdOf carries a name from
// one table to the other; a name changed in only one of them would make it return nullopt.
constexpr std::array<std::pair<std::string_view, LT>, 3> kLocationTypes{{
    {"LOCATION_1", LT::LOCATION_1},
    {"GALLIPOLI", LT::GALLIPOLI},
    {"SOMME", LT::SOMME},
}};

constexpr std::array<std::pair<std::string_view, LI>, 3> kLocationIds{{
    {"LOCATION_1", LI::LOCATION_1},
    {"GALLIPOLI", LI::GALLIPOLI},
    {"SOMME", LI::SOMME},
}};

// The size must change together with the rows: too many rows do not compile, while too few leave
// trailing entries with an empty name and value 0. GRANADE_INFANTRY has to stay ahead of
// OFFICER_GRANADER, since both are 264 and the first match supplies the name.
constexpr std::array<std::pair<std::string_view, SI>, 49> kSceneItemIds{{
    {"SOLDIER", SI::SOLDIER},
    {"OFFICER", SI::OFFICER},
    {"FLAMETHROWER", SI::FLAMETHROWER},
    {"SNIPER", SI::SNIPER},
    {"MACHINEGUNGUY", SI::MACHINEGUNGUY},
    {"ARTILLERY_CONTROLLER", SI::ARTILLERY_CONTROLLER},
    {"BUNKER", SI::BUNKER},
    {"SNIPER_TOWER", SI::SNIPER_TOWER},
    {"PARATROOPER", SI::PARATROOPER},
    {"MINE", SI::MINE},
    {"STROMTROOPER", SI::STROMTROOPER},
    {"BAZOOKA", SI::BAZOOKA},
    {"GRANADE", SI::GRANADE},
    {"GAS", SI::GAS},
    {"MASK", SI::MASK},
    {"USER_ARTILLERY", SI::USER_ARTILLERY},
    {"ARTILLERY", SI::ARTILLERY},
    {"MG_TOWER", SI::MG_TOWER},
    {"FIGHTER_JET", SI::FIGHTER_JET},
    {"GENERATOR", SI::GENERATOR},
    {"GRANADE_INFANTRY", SI::GRANADE_INFANTRY},
    {"GHILLIE_MAN", SI::GHILLIE_MAN},
    {"MORTAR", SI::MORTAR},
    {"GAS_AIR", SI::GAS_AIR},
    {"ANTI_TANK", SI::ANTI_TANK},
    {"ARTILLERY_AIR", SI::ARTILLERY_AIR},
    {"MONEY_BONUS_ITEM", SI::MONEY_BONUS_ITEM},
    {"JEEP", SI::JEEP},
    {"M4_SHERMAN", SI::M4_SHERMAN},
    {"MARK_V", SI::MARK_V},
    {"PILLBOX", SI::PILLBOX},
    {"SPY_GIRL", SI::SPY_GIRL},
    {"TIME_BOMB", SI::TIME_BOMB},
    {"COMMANDO", SI::COMMANDO},
    {"MORTAR_INFANTRY", SI::MORTAR_INFANTRY},
    {"BOMBER", SI::BOMBER},
    {"DOUBLE_FLAMETHROWER", SI::DOUBLE_FLAMETHROWER},
    {"BOSS_GRUNT", SI::BOSS_GRUNT},
    {"MAD_MARKO", SI::MAD_MARKO},
    {"MEGA_MAN", SI::MEGA_MAN},
    {"KATYUSHA", SI::KATYUSHA},
    {"WHISKEY_JACK", SI::WHISKEY_JACK},
    {"THUNDER_HUNTER", SI::THUNDER_HUNTER},
    {"WIRE", SI::WIRE},
    {"SMG_TROOPER", SI::SMG_TROOPER},
    {"ARMORED_CAR", SI::ARMORED_CAR},
    {"TRENCH_SHOTGUN", SI::TRENCH_SHOTGUN},
    {"OFFICER_GRANADER", SI::OFFICER_GRANADER},
    {"CZECH_HEDGEHOG", SI::CZECH_HEDGEHOG},
}};

template <class E, std::size_t N>
std::string_view _NameOf(const std::array<std::pair<std::string_view, E>, N>& table, E value) {
    for (const auto& [name, v] : table)
        if (v == value) return name;
    return {};
}

template <class E, std::size_t N>
std::optional<E> _Parse(const std::array<std::pair<std::string_view, E>, N>& table, std::string_view name) {
    // The comparison is exact, including case, so "Sniper" is not found. Parsing
    // "OFFICER_GRANADER" gives 264, which NameOf turns into "GRANADE_INFANTRY", so that name does
    // not survive a round trip.
    for (const auto& [n, v] : table)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace

// The returned span views the constant table without copying it, so it stays valid for the whole
// run.
EnumNames<LocationType> LocationTypeNames() {
    return kLocationTypes;
}
EnumNames<LocationIDs> LocationIDsNames() {
    return kLocationIds;
}
EnumNames<SceneItemIDs> SceneItemIDsNames() {
    return kSceneItemIds;
}

std::string_view NameOf(LocationType value) {
    return _NameOf(kLocationTypes, value);
}
std::string_view NameOf(LocationIDs value) {
    return _NameOf(kLocationIds, value);
}
std::string_view NameOf(SceneItemIDs value) {
    return _NameOf(kSceneItemIds, value);
}

std::optional<LocationType> ParseLocationType(std::string_view name) {
    return _Parse(kLocationTypes, name);
}
std::optional<LocationIDs> ParseLocationIDs(std::string_view name) {
    return _Parse(kLocationIds, name);
}
std::optional<SceneItemIDs> ParseSceneItemIDs(std::string_view name) {
    return _Parse(kSceneItemIds, name);
}

std::optional<LocationIDs> LocationIdOf(LocationType type) {
    const std::string_view name = NameOf(type);
    // A number cast to LocationType without a table row has no name and stops here. SOMME (2) goes
    // through "SOMME" to 449.
    if (name.empty()) return std::nullopt;
    return ParseLocationIDs(name);
}

}  // namespace Data
