#pragma once

#include "engine/core/Component.h"

// The reward collection window, published in `instance` while it is open.
class CollectRewardsWindowCtrl : public engine::Component {
public:
    static inline CollectRewardsWindowCtrl* instance = nullptr;

    // Credits everything pending at once and closes.
    virtual void StopImmediate() {}

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
