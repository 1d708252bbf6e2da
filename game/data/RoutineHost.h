#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The long-lived component that the configuration store's start-up routines and the image loads
// run on. Start-up names its own object here; with none set those routines do not start.
class RoutineHost {
public:
    static void Set(engine::Component* host) { _host = host; }
    // The host while its object lives, else null.
    static engine::Component* Get() { return _host.Get(); }

private:
    static inline engine::Ref<engine::Component> _host;
};
