#pragma once

#include "battle/BattleData.h"
#include "engine/core/Component.h"

// The first-battle tutorials, reached through `instance`. The battle reads whether one plays and
// tells it when a mission loads and unloads; the scripts themselves drive the HUD and its windows,
// so they live in the view layer (TutorialScripts), which publishes itself here.
class TutorialController : public engine::Component {
public:
    static inline TutorialController* instance = nullptr;

    bool isTutorialPlaying = false;
    // The grenade drag step of mission 2 (nothing starts it in this build).
    bool dragGranadeStepIsPlaying = false;

    virtual void OnMissionLoaded() {}
    virtual void OnMissionUnloaded() { isTutorialPlaying = false; }
    virtual void OnAfterDragAndDrop() {}
    // The HUD made its first trench order button while the intro was not played.
    virtual void OnFirstUnitReachedTrench() {}
    // True in a development build; else the store's played mark of the id.
    virtual bool IsTutorialPlayed(int itemId) const { return BattleData::IsTutorialPlayed(itemId); }

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
