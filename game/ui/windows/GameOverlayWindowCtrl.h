#pragma once

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "ui/EventSubscriptions.h"

class SceneItemBaseCtrl;
class BossHealthComponentCtrl;

// The battle HUD, published in `instance` while it is open. Declared with what it follows of the
// progress store and the battle (their events); the HUD issue builds the rest.
class GameOverlayWindowCtrl : public engine::Component {
public:
    static inline GameOverlayWindowCtrl* instance = nullptr;

    // Re-reads the counted boosters' counts from the progress store.
    void RefreshBoosterPackItemsCount();

    // Booster id to the count the HUD shows.
    std::map<int, int> boosterCounts;

    // The boss health bar of a boss battle; null otherwise.
    BossHealthComponentCtrl* bossHealthComponent = nullptr;

    // Closes the HUD (it is destroyed, so `instance` clears).
    void Close();

    virtual void RefreshTrenchButtons() {}
    virtual void HideTrenchActionButton(int /*trenchIndex*/) {}
    virtual void RefreshBoosterPackButtons() {}
    virtual void RefreshMorale() {}
    virtual void OnUnitKilled(SceneItemBaseCtrl* /*unit*/) {}
    // Unit button cooldowns: every button that is not drag-and-drop, or the button of one unit.
    virtual void StartProgressForAllItemButtons() {}
    virtual void StartProgressForItemButton(int /*itemId*/) {}
    // The armed drag-and-drop unit (-1: none).
    virtual void ReadyDragAndDropUnit(int /*itemId*/) {}
    virtual void ShowTargetItem(engine::Vector3 /*position*/, bool /*allowed*/) {}
    virtual void HideTargetItem() {}
    virtual void OnArtilleryMode() {}
    virtual void OnExitArtilleryMode() {}
    virtual void OnAircraftMode() {}
    virtual void OnExitAircraftMode() {}
    virtual void ResetArtilleryRangeCirclePosition() {}
    // The camera moved: what sits over the battlefield follows it.
    virtual void OnUpdateScenePan() {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    EventSubscriptions _events;
};
