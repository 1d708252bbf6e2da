#pragma once

#include <vector>

#include "battle/BattlefieldLayout.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {
class GameObject;
}

// The stage's walking path: waypoints sorted by x with the trench points among them, plus the
// positions of wire, bunkers and props. The waypoints are child objects named "WP".
class WaypointsHelperCtrl : public engine::Component {
public:
    engine::GameObject* StartPoint = nullptr;
    engine::GameObject* EndPoint = nullptr;
    std::vector<engine::GameObject*> Points;
    std::vector<engine::GameObject*> Trenches;
    std::vector<engine::Vector3> Wires;
    std::vector<engine::Vector3> Bunkers;
    std::vector<engine::Vector3> Props;
    static constexpr float trenchDepth = BattlefieldLayout::kTrenchDepth;
    bool consecutive = false;

    // Builds the path with one of the three builders, from the stage's layout text and the battle
    // manager's settings, starting at the stage's left camera clamp and moving its right one.
    void CreateWaypointsAndTrenches();
    // Replaces the path by a built layout. `rightClamp` (may be null) takes the layout's clamp.
    void ApplyPath(const BattlefieldLayout::Path& path, engine::GameObject* rightClamp);
    engine::GameObject* CreateWP(engine::Vector3 pos);

    int GetTrenchCount() const;
    float GetInBetweenTrenchDistance(int trenchIndex);
    // What the builders read now (battle manager and stage).
    BattlefieldLayout::Settings CurrentSettings() const;

    int PositionToPointIndex(engine::Vector3 position, bool forEnemy) const;
    int PositionToTrenchIndex(engine::Vector3 position) const;
    bool IsPointIsTrench(int pointIndex) const;
    int PointToTrenchIndex(int pointIndex) const;
    int TrenchToPointIndex(int trenchIndex) const;
    void SortWaypoints();

    // Number of trench points built; the stage's per-trench arrays follow it.
    int BuiltTrenchCount() const { return static_cast<int>(Trenches.size()); }
    // Trench t's position; false (and `out` untouched) outside the built trenches.
    bool TryGetTrenchPosition(int trenchIndex, engine::Vector3& out) const;
};
