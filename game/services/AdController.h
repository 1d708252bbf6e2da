#pragma once

#include "engine/core/Component.h"

// The game-facing ad controller, reached through `instance`; the ad services arrive later.
class AdController : public engine::Component {
public:
    static inline AdController* instance = nullptr;

    virtual void ShowInterstial() {}

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
