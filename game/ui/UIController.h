#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// The UI facade of the main scene, reached through `instance`.
class UIController : public engine::Component {
public:
    static inline UIController* instance = nullptr;

    // Raised by the progress store after the count is stored and saved.
    engine::Event<> OnChangeXPCountEvent;
    engine::Event<> OnChangeCashCountEvent;
    engine::Event<> OnChangeCoinCountEvent;
    engine::Event<> OnChangeFuelCountEvent;

protected:
    void Awake() override;
    void OnDestroy() override;
};
