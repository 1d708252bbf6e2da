#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace Utils {

// A fresh copy of a template under `parent`, keeping the template's local placement, set active
// or inactive as `isActive` says. Logs the parent's and the template's names. Null (with the
// engine's error line) for an unknown template.
engine::GameObject* CreateInstance(const std::string& templateName, engine::GameObject* parent,
                                   bool isActive);

// Destroys every child of `parent`; they leave its child list at once and are freed at the end of
// the frame. A null parent does nothing.
void ClearAllChildren(engine::GameObject* parent);

// Ends on the first frame at which the real time since start-up has reached its start value plus
// `delay`, whatever the time scale (it goes on while the game is paused). A delay of 0 or less
// ends at once. Await it from a routine or start it on a host.
engine::Routine WaitForRealTime(float delay);

// True unless the machine has no network at all; asks the system, never the network.
bool IsNetworkConnected();

}  // namespace Utils
