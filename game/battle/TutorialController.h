#pragma once

#include "engine/core/Component.h"

// The first-battle tutorials, reached through `instance`; the steps arrive with the tutorials.
class TutorialController : public engine::Component {
public:
    static inline TutorialController* instance = nullptr;

    bool isTutorialPlaying = false;
    // The grenade drag step of mission 2 (nothing starts it yet).
    bool dragGranadeStepIsPlaying = false;

    virtual void OnMissionLoaded() {}
    virtual void OnMissionUnloaded() { isTutorialPlaying = false; }
    virtual void OnAfterDragAndDrop() {}

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
