/*
 * Keeps one list of delayed calls, each naming a function that is looked up on its host component
 * when the call falls due. Cancelling only marks an entry dead; _Tick fires the due entries and
 * erases the dead ones after its loop, so its indexes hold while callbacks add or cancel calls.
 */
#include "engine/routine/NamedCalls.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct Call {
    Ref<Component> host;
    // Serves only for comparing identity; whether the component still exists is asked of `host`.
    const Component* hostKey;
    std::string name;
    double due;
    float period;
    bool repeating;
    long long frame;  // frame in which it was last scheduled; fires on a later one
    bool alive;
};

std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

}  // namespace

void NamedCalls::Add(Component* host, const std::string& name, float delay, float period, bool repeating) {
    // Written as a negation so that NaN becomes 0 too.
    if (!(delay > 0.0f)) delay = 0.0f;
    if (!(period > 0.0f)) period = 0.0f;  // a repeating call without a period fires every frame
    Calls().push_back({host, host, name, Time::time + delay, period, repeating, Time::frameCount, true});
}

void NamedCalls::Cancel(const Component* host, const std::string* name) {
    for (Call& c : Calls()) {
        if (c.alive && c.hostKey == host && (name == nullptr || c.name == *name)) c.alive = false;
    }
}

void NamedCalls::CancelHost(const Component* host) {
    Cancel(host, nullptr);
}

bool NamedCalls::IsInvoking(const Component* host, const std::string* name) {
    for (const Call& c : Calls()) {
        if (c.alive && c.hostKey == host && c.host && (name == nullptr || c.name == *name)) return true;
    }
    return false;
}

int NamedCalls::PendingCount() {
    int n = 0;
    for (const Call& c : Calls())
        n += c.alive && c.host ? 1 : 0;
    return n;
}

void NamedCalls::_Tick() {
    auto& calls = Calls();
    if (calls.empty()) return;
    const long long frame = Time::frameCount;
    // Calls added by a callback land beyond this count and wait for a later tick.
    const std::size_t n = calls.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!calls[i].alive) continue;
        Component* host = calls[i].host.Get();
        if (host == nullptr) {
            calls[i].alive = false;
            continue;
        }
        // The frame test keeps a call with no delay from firing in the frame that scheduled it.
        if (calls[i].frame >= frame || Time::time + Time::kEpsilon < calls[i].due) continue;
        if (calls[i].repeating) {
            // Counts on from the old due time, so lateness does not add up. With period 0.1 and
            // due 1.0, a tick at 1.35 fires once and sets due to 1.1; the backlog is worked off
            // one call per frame.
            calls[i].due += calls[i].period;
            calls[i].frame = frame;
        } else {
            calls[i].alive = false;
        }
        std::function<void()> function;
        for (const auto& [name, fn] : host->_invokables) {
            if (name == calls[i].name) {
                function = fn;  // a copy: the call may register the name again
                break;
            }
        }
        // The entry was updated before this point because the call may grow the vector. A name the
        // host has not registered is passed over.
        if (function) function();
    }
    std::erase_if(calls, [](const Call& c) { return !c.alive; });
}

void NamedCalls::_Reset() {
    Calls().clear();
}

}  // namespace engine
