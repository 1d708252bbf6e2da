#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace testsupport {

// A press and release at the centre of a UI object, through the input queue and the event
// system, with `step` running a frame after each. Lists filled this frame are laid out first, as
// a drawn frame would have them.
inline void TapCentre(const engine::RectTransform& rt, const std::function<void()>& step) {
    engine::EventSystem::UpdateLayouts();
    const engine::Rect r = rt.CanvasRect();
    const engine::Vector2 p = rt.GetCanvas()->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2});
    engine::Input::QueueMouseButton(0, true, p);
    step();
    engine::Input::QueueMouseButton(0, false, p);
    step();
}

}  // namespace testsupport
