#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"
#include "engine/core/Vector.h"

// The three path builders of a battlefield, as pure functions of their inputs. The path object
// (WaypointsHelperCtrl) turns a built layout into waypoint objects.
namespace BattlefieldLayout {

// Longer lines are cut here; the shipped lines are a few dozen characters.
inline constexpr std::size_t kMaxLineLength = 256;
// No builder makes more trenches than this; the stage's per-trench arrays follow the built count.
inline constexpr int kMaxTrenches = 32;
inline constexpr float kTrenchDepth = 0.6f;
inline constexpr float kCountRuleTrenchDepth = 0.3f;

// What the builders read of the battle manager and the mission record.
struct Settings {
    Data::MissionType missionType = Data::MissionType::CAMPAIGN;
    int mission = -1;
    // The mission record's difficulty (count rule gaps).
    Data::Difficulty missionDifficulty = Data::Difficulty::EASY;
    // The battle's own settings (custom rule).
    Data::Difficulty difficulty = Data::Difficulty::EASY;
    Data::MapLength mapLength = Data::MapLength::MEDIUM;
    int customTrenchCount = 0;
    bool bunkersEnabled = false;
    bool wiresEnabled = false;
};

struct Path {
    // Every waypoint in creation order (sorted by x); the first is the start point, the last the end.
    std::vector<engine::Vector3> points;
    // Indices into `points` of the trench waypoints, left to right.
    std::vector<int> trenchPoints;
    std::vector<engine::Vector3> wires;
    std::vector<engine::Vector3> bunkers;
    std::vector<engine::Vector3> props;
    engine::Vector3 rightClamp;
    // Whether the builder sets wires, bunkers and props (the count rule leaves them as they were).
    bool setsObstacles = false;
    bool setsProps = false;
};

enum class Builder { Line, CountRule, CustomRule };

// The layout line when there is one; otherwise the custom rule for a custom battle, the count
// rule for any other.
Builder ChooseBuilder(std::string_view missionConfigData, Data::MissionType missionType);

// Line `mission` (from 1) of the campaign layout text, split at line feeds with empty lines kept
// and a trailing carriage return dropped; empty when the text has fewer lines.
std::string SelectLine(std::string_view layoutText, int mission);

// Trenches of a battle by the mission number, within [0, kMaxTrenches].
int TrenchCount(const Settings& settings);

// Gap before trench `trenchIndex` of the count rule. Reads `consecutive`, then flips it.
float InBetweenTrenchDistance(const Settings& settings, int trenchIndex, int trenchCount, bool& consecutive);

Path BuildFromLine(std::string_view line, engine::Vector3 leftClamp);
// `consecutive` is the path object's alternation flag; the rule sets it from the mission number.
Path BuildByCountRule(const Settings& settings, engine::Vector3 leftClamp, bool& consecutive);
Path BuildByCustomRule(const Settings& settings, engine::Vector3 leftClamp);

}  // namespace BattlefieldLayout
