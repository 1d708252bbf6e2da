#pragma once

#include "engine/core/Component.h"

// The battle manager: one per main scene. The battle issues fill it in; other layers only reach it
// through `instance`, which is null while no main scene is up.
class SceneController : public engine::Component {
public:
    static inline SceneController* instance = nullptr;

    // Called once by start-up after the main scene has activated.
    void Init();

    // The two extra deck slots (one bought with coins, one earned by an advertisement).
    bool slotUnlockedByPurchase = false;
    bool slotUnlockedByAds = false;

protected:
    void Awake() override;
    void OnDestroy() override;
};
