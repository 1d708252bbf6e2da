/*
 * Builds the stage's path and answers index questions about it. CreateWaypointsAndTrenches
 * collects the settings, lets BattlefieldLayout choose and run a builder, and passes the result to
 * ApplyPath, which replaces the waypoint objects. The queries then translate between positions,
 * point indices and trench indices, so they are meaningful only once a path is applied. Trenches
 * holds the same objects as Points, not copies, and some lookups rely on that.
 */
#include "battle/WaypointsHelperCtrl.h"

#include <algorithm>

#include "battle/SceneController.h"
#include "battle/StageItemBaseCtrl.h"
#include "engine/core/GameObject.h"

using engine::GameObject;
using engine::Vector3;

BattlefieldLayout::Settings WaypointsHelperCtrl::CurrentSettings() const {
    BattlefieldLayout::Settings settings;
    // Without a battle manager these fields keep the defaults of Settings; the stage's difficulty
    // is still read below.
    if (const SceneController* manager = SceneController::instance) {
        settings.missionType = manager->Mission().currentMissionType;
        settings.mission = manager->currentMission;
        settings.difficulty = manager->Mission().difficulty;
        settings.mapLength = manager->Mission().mapLength;
        settings.customTrenchCount = manager->Mission().trenchCount;
        settings.bunkersEnabled = manager->Mission().bunkersEnabled;
        settings.wiresEnabled = manager->Mission().wiresEnabled;
    }
    if (const auto* stage = GetGameObject()->GetComponentInParent<StageItemBaseCtrl>(true)) {
        if (stage->missionData != nullptr) settings.missionDifficulty = stage->missionData->difficulty;
    }
    return settings;
}

// Worked out from the settings rather than from Trenches, so it can be asked before the path
// exists; BuiltTrenchCount gives the number really built.
int WaypointsHelperCtrl::GetTrenchCount() const {
    return BattlefieldLayout::TrenchCount(CurrentSettings());
}

float WaypointsHelperCtrl::GetInBetweenTrenchDistance(int trenchIndex) {
    return BattlefieldLayout::InBetweenTrenchDistance(CurrentSettings(), trenchIndex, GetTrenchCount(),
                                                      consecutive);
}

void WaypointsHelperCtrl::CreateWaypointsAndTrenches() {
    auto* stage = GetGameObject()->GetComponentInParent<StageItemBaseCtrl>(true);
    Vector3 leftClamp = stage != nullptr && stage->CameraClampLeft != nullptr
                            ? stage->CameraClampLeft->transform.Position()
                            : GetGameObject()->transform.Position();
    const BattlefieldLayout::Settings settings = CurrentSettings();
    const std::string line = stage != nullptr ? stage->missionConfigData : std::string();
    BattlefieldLayout::Path path;
    // The line builder gets no settings, as its path comes from the text, and only the count rule
    // takes `consecutive`.
    switch (BattlefieldLayout::ChooseBuilder(line, settings.missionType)) {
        case BattlefieldLayout::Builder::Line:
            path = BattlefieldLayout::BuildFromLine(line, leftClamp);
            break;
        case BattlefieldLayout::Builder::CustomRule:
            path = BattlefieldLayout::BuildByCustomRule(settings, leftClamp);
            break;
        case BattlefieldLayout::Builder::CountRule:
            path = BattlefieldLayout::BuildByCountRule(settings, leftClamp, consecutive);
            break;
    }
    ApplyPath(path, stage != nullptr ? stage->CameraClampRight : nullptr);
}

void WaypointsHelperCtrl::ApplyPath(const BattlefieldLayout::Path& path, GameObject* rightClamp) {
    // Points already destroyed elsewhere are skipped. Trenches needs no pass of its own, since its
    // objects are among these.
    for (GameObject* point : Points)
        if (point != nullptr && point->IsAlive()) engine::Destroy(point);
    Points.clear();
    Trenches.clear();
    for (const Vector3& p : path.points)
        Points.push_back(CreateWP(p));
    // Shares the point objects, which lets PointToTrenchIndex and TrenchToPointIndex match by
    // pointer. The indices are not checked, so the layout must keep them within its points:
    // trenchPoints 1 and 3 make Trenches[1] the same object as Points[3].
    for (int index : path.trenchPoints)
        Trenches.push_back(Points[static_cast<std::size_t>(index)]);
    StartPoint = Points.empty() ? nullptr : Points.front();
    EndPoint = Points.empty() ? nullptr : Points.back();
    // A layout that sets no obstacles leaves the current Wires and Bunkers in place; props follow
    // the same rule.
    if (path.setsObstacles) {
        Wires = path.wires;
        Bunkers = path.bunkers;
    }
    if (path.setsProps) Props = path.props;
    if (rightClamp != nullptr) rightClamp->transform.SetPosition(path.rightClamp);
}

GameObject* WaypointsHelperCtrl::CreateWP(Vector3 pos) {
    GameObject* wp = GameObject::Create("WP", GetGameObject());
    wp->transform.SetPosition(pos);
    return wp;
}

int WaypointsHelperCtrl::PositionToPointIndex(Vector3 position, bool forEnemy) const {
    const int n = static_cast<int>(Points.size());
    // The user side takes the last point at or left of the position, the enemy side the first at
    // or right of it, which relies on points sorted by x. With points at 0, 5 and 10, x = 7 gives
    // 1 for the user and 2 for the enemy, while x = 5 gives 1 for both. Left of the first point
    // the user gets -1, and right of the last the enemy does.
    if (!forEnemy) {
        int found = -1;
        for (int i = 0; i < n; ++i)
            if (Points[i]->transform.Position().x <= position.x) found = i;
        return found;
    }
    for (int i = 0; i < n; ++i)
        if (Points[i]->transform.Position().x >= position.x) return i;
    return -1;
}

int WaypointsHelperCtrl::PositionToTrenchIndex(Vector3 position) const {
    int found = -1;
    // Exact equality: a position a little off the trench's x gives -1. If two trenches share an x,
    // the later one wins.
    for (int i = 0; i < static_cast<int>(Trenches.size()); ++i)
        if (Trenches[i]->transform.Position().x == position.x) found = i;
    return found;
}

bool WaypointsHelperCtrl::IsPointIsTrench(int pointIndex) const {
    if (pointIndex < 0 || pointIndex >= static_cast<int>(Points.size())) return false;
    const float x = Points[pointIndex]->transform.Position().x;
    // Compares x, not the object, so a plain point sharing a trench's x counts as a trench here,
    // while PointToTrenchIndex gives -1 for it.
    return std::any_of(Trenches.begin(), Trenches.end(),
                       [x](const GameObject* t) { return t->transform.Position().x == x; });
}

int WaypointsHelperCtrl::PointToTrenchIndex(int pointIndex) const {
    if (pointIndex < 0 || pointIndex >= static_cast<int>(Points.size())) return -1;
    auto it = std::find(Trenches.begin(), Trenches.end(), Points[pointIndex]);
    return it == Trenches.end() ? -1 : static_cast<int>(it - Trenches.begin());
}

int WaypointsHelperCtrl::TrenchToPointIndex(int trenchIndex) const {
    // Failure gives 0, which is also the first point's index, so a caller that must tell them
    // apart checks the trench index beforehand.
    if (trenchIndex < 0 || trenchIndex >= static_cast<int>(Trenches.size())) return 0;
    auto it = std::find(Points.begin(), Points.end(), Trenches[trenchIndex]);
    return it == Points.end() ? 0 : static_cast<int>(it - Points.begin());
}

void WaypointsHelperCtrl::SortWaypoints() {
    auto byX = [](const GameObject* a, const GameObject* b) {
        return a->transform.Position().x < b->transform.Position().x;
    };
    // Stable, so points with equal x keep their order. Indices taken before the sort may name
    // other points afterwards.
    std::stable_sort(Points.begin(), Points.end(), byX);
    std::stable_sort(Trenches.begin(), Trenches.end(), byX);
}

bool WaypointsHelperCtrl::TryGetTrenchPosition(int trenchIndex, Vector3& out) const {
    if (trenchIndex < 0 || trenchIndex >= static_cast<int>(Trenches.size())) return false;
    out = Trenches[trenchIndex]->transform.Position();
    return true;
}
