#pragma once

#include "engine/core/Event.h"

// What the progress store tells the screens above it, raised after the change is stored and saved.
// The UI facade re-raises the count changes as its own events; the HUD, the main menu and the
// custom battle window refresh themselves.
struct ProgressEvents {
    static inline engine::Event<> OnChangeXPCount;
    static inline engine::Event<> OnChangeCashCount;
    static inline engine::Event<> OnChangeCoinCount;
    static inline engine::Event<> OnChangeFuelCount;
    // A counted booster's count changed.
    static inline engine::Event<> OnChangeBoosterCounts;
    // The experience (and so the rank) changed.
    static inline engine::Event<> OnChangePlayerProfile;
    static inline engine::Event<> OnUnlockSandBoxMode;
};
