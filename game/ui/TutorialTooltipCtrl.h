#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UITemplate.h"
#include "ui/ToolTipComponentCtrl.h"

namespace engine {
class GameObject;
}

// A hint shown once on a button (a tooltip or an arrow at `tooltipPosition`) until the player taps
// that button; the store remembers the hint's id.
class TutorialTooltipCtrl : public engine::Component {
public:
    enum class Types { Text = 0, Arrow = 1 };

    std::string tutorialToolTipId;
    engine::GameObject* tooltipPosition = nullptr;
    ToolTipComponentCtrl::Direction toolTipDirection = ToolTipComponentCtrl::Direction::LEFT;
    std::string toolTipMessage;
    Types type = Types::Text;

    // Points a tutorial arrow made from "TutorialArrow" at `target` at `angle` degrees; unset, the
    // arrow's own rectangle is turned by the angle.
    static inline std::function<void(engine::GameObject* arrow, engine::GameObject* target, float angle)>
        aimArrow;

    // Shows the hint unless the facade is missing, the id is empty or played, or there is no spot.
    void Create();
    void OnClickThis();
    void Destroy();

    engine::GameObject* ToolTipInstance() const { return _toolTipInstance.Get(); }
    engine::GameObject* TutorialArrowInstance() const { return _tutorialArrowInstance.Get(); }

    // Template fields: "id", "message", "direction" (LEFT, RIGHT, TOP, BOTTOM), "type" (Text,
    // Arrow), "position" (path of the spot from this node, "." for the node itself).
    static std::vector<std::string> Configure(TutorialTooltipCtrl* self, const engine::json::Value& fields);
    // Binds the spot and creates the hint.
    static engine::UIBindings Bindings(TutorialTooltipCtrl* self);

private:
    std::string _positionPath;
    bool _hooked = false;
    engine::Ref<engine::GameObject> _toolTipInstance;
    engine::Ref<engine::GameObject> _tutorialArrowInstance;
};
