#pragma once

#include <string>

namespace engine {

class Component;

// The scheduler behind Component::Invoke and friends; game code uses those.
class NamedCalls {
public:
    static void Add(Component* host, const std::string& name, float delay, float period, bool repeating);
    // A null name cancels every call of the host.
    static void Cancel(const Component* host, const std::string* name);
    static void CancelHost(const Component* host);
    static bool IsInvoking(const Component* host, const std::string* name);
    static int PendingCount();

    static void _Tick();
    static void _Reset();
};

}  // namespace engine
