#pragma once

#include "engine/core/Component.h"

// The computer opponent, reached through `instance`; its decisions arrive with the opponent.
class AIController : public engine::Component {
public:
    static inline AIController* instance = nullptr;

    virtual void OnMissionLoaded(bool /*isMultiplayer*/) {}
    // Cancels the opponent's repeating calls.
    virtual void UnloadMission() { CancelInvoke(); }

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
