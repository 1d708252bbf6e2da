#pragma once

#include "engine/core/Component.h"

class SceneItemBaseCtrl;
class BossHealthComponentCtrl;

// The battle HUD, published in `instance` while it is open. The window itself arrives with the UI
// layer; the battle calls these members.
class GameOverlayWindowCtrl : public engine::Component {
public:
    static inline GameOverlayWindowCtrl* instance = nullptr;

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
