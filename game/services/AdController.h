#pragma once

#include "engine/core/Component.h"
#include "ui/EventSubscriptions.h"

// The game-facing ad controller, reached through `instance`; the ad services arrive later.
class AdController : public engine::Component {
public:
    static inline AdController* instance = nullptr;

    virtual void ShowInterstial() {}

protected:
    // A won campaign mission from the remote-configured level on shows an interstitial.
    void Awake() override;
    void OnDestroy() override;

private:
    EventSubscriptions _events;
};
