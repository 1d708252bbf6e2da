/*
 * Scene helpers for making template copies, emptying a parent, waiting in real time and asking
 * about the network. They keep no state of their own and rest on the engine's objects, clock and
 * routines.
 */
#include "progress/UtilsScene.h"

#include <vector>

#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"

namespace Utils {

engine::GameObject* CreateInstance(const std::string& templateName, engine::GameObject* parent,
                                   bool isActive) {
    engine::GameObject* copy = engine::Instantiate(templateName, parent);
    if (copy == nullptr) return nullptr;
    engine::Log::Info((parent ? parent->name : std::string("(root)")) + " " + templateName);
    copy->SetActive(isActive);
    return copy;
}

void ClearAllChildren(engine::GameObject* parent) {
    if (parent == nullptr) return;
    // Destroy detaches at once, so walk a copy of the list.
    const std::vector<engine::GameObject*> children = parent->Children();
    for (engine::GameObject* child : children)
        engine::Destroy(child);
}

engine::Routine WaitForRealTime(float delay) {
    // Written as a negation so that a NaN delay also ends at once.
    if (!(delay > 0.0f)) co_return;
    const double end = engine::Time::realtimeSinceStartup + static_cast<double>(delay);
    // The small tolerance keeps a rounding error in the clock from costing one more frame. The
    // clock is looked at once per frame, so the wait can overrun by up to a frame.
    while (engine::Time::realtimeSinceStartup + engine::Time::kEpsilon < end)
        co_await engine::NextFrame();
}

bool IsNetworkConnected() {
    return engine::HttpClient::IsNetworkReachable();
}

}  // namespace Utils
