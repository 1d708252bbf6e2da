#pragma once

#include <string_view>

#include "engine/core/Event.h"

namespace engine {

// Outcome of the service library's start-up dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};

std::string_view DependencyStatusName(DependencyStatus status);

// The desktop's service library: it needs only a writable data folder for the analytics files.
class PlatformServices {
public:
    static DependencyStatus CheckDependencies();
    // For tests: the status the next checks give.
    static void SetStatusForTests(const DependencyStatus* status);
};

// The push-messaging service. Nothing delivers to it on the desktop; handlers only log.
struct PushMessaging {
    static inline Event<const std::string&> TokenReceived;
    static inline Event<const std::string&> MessageReceived;
};

}  // namespace engine
