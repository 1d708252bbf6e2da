#pragma once

#include "engine/core/Component.h"

// The first-battle tutorials, reached through `instance`; the steps arrive with the tutorials.
class TutorialController : public engine::Component {
public:
    static inline TutorialController* instance = nullptr;

    bool isTutorialPlaying = false;

    virtual void OnMissionLoaded() {}
    virtual void OnMissionUnloaded() { isTutorialPlaying = false; }

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
