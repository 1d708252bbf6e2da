#pragma once

#include <map>

#include "engine/core/Component.h"

class SceneItemBaseCtrl;
class BossHealthComponentCtrl;

// The battle HUD, published in `instance` while it is open. Declared with what the progress store
// and the battle call; the HUD issue builds the rest.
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

protected:
    void Awake() override;
    void OnDestroy() override;
};
