#pragma once

#include <map>

#include "engine/core/Component.h"

// The battle HUD. Declared here with what the progress store calls; the HUD issue builds the rest.
class GameOverlayWindowCtrl : public engine::Component {
public:
    static inline GameOverlayWindowCtrl* instance = nullptr;

    // Re-reads the counted boosters' counts from the progress store.
    void RefreshBoosterPackItemsCount();

    // Booster id to the count the HUD shows.
    std::map<int, int> boosterCounts;

protected:
    void Awake() override;
    void OnDestroy() override;
};
