#pragma once

#include "engine/core/Component.h"
#include "ui/EventSubscriptions.h"

// The custom battle set-up window. Declared here with what it follows of the progress store; the
// window issue builds the rest.
class CustomBattleWindowCtrl : public engine::Component {
public:
    static inline CustomBattleWindowCtrl* instance = nullptr;

    // Whether the window is showing.
    bool IsOpen() const;
    // Re-reads what the window shows from the progress store.
    void Refresh();

    // Whether the sandbox mode shows as unlocked.
    bool sandboxModeUnlocked = false;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    EventSubscriptions _events;
};
