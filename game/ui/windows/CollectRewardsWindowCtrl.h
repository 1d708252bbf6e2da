#pragma once

#include "battle/BattleEvents.h"
#include "engine/core/Component.h"
#include "ui/EventSubscriptions.h"

// The reward collection window, published in `instance` while it is open.
class CollectRewardsWindowCtrl : public engine::Component {
public:
    static inline CollectRewardsWindowCtrl* instance = nullptr;

    // Credits everything pending at once and closes.
    virtual void StopImmediate() {}

protected:
    // A battle that starts, or rewards that arrive, while it counts make it credit at once.
    void Awake() override {
        instance = this;
        _events.AddWhileInstance(BattleEvents::OnFinishRewardCollection, this, [this](bool& collecting) {
            StopImmediate();
            collecting = true;
        });
    }
    void OnDestroy() override {
        _events.Clear();
        if (instance == this) instance = nullptr;
    }

private:
    EventSubscriptions _events;
};
