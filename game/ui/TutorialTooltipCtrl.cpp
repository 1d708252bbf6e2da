/*
 * Shows a one-time hint at a UI node, as a text tooltip or an arrow, until the button it belongs
 * to is clicked. Configure reads the template fields and has to run before Bindings, which
 * resolves the position path and calls Create. A click stores the hint's id as played, so Create
 * does not show it again, and removes the instances.
 */
#include "ui/TutorialTooltipCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progress/LocalStore2.h"
#include "ui/UIController.h"
#include "ui/UIInstance.h"

void TutorialTooltipCtrl::Create() {
    if (UIController::instance == nullptr || tutorialToolTipId.empty() || tooltipPosition == nullptr) return;
    // Without a LocalStore2 nothing can say the hint was played, so it is shown.
    if (LocalStore2::instance != nullptr && LocalStore2::instance->IsTutorialTooltipPlayed(tutorialToolTipId))
        return;
    // Create may run more than once; the flag keeps a second click handler off the button. If no
    // button is found, the flag stays false and the next Create searches again.
    if (!_hooked)
        if (auto* button = GetGameObject()->GetComponentInParent<engine::Button>()) {
            button->onClick.Add([this] { OnClickThis(); }, this);
            _hooked = true;
        }
    if (type == Types::Text) {
        engine::GameObject* tip = UIInstance::Create("ToolTipComponent", tooltipPosition);
        if (auto* ctrl = tip != nullptr ? tip->GetComponent<ToolTipComponentCtrl>() : nullptr)
            ctrl->SetData(toolTipMessage, toolTipDirection);
        // Kept even when the instance has no ToolTipComponentCtrl, so that Destroy can still
        // remove it.
        _toolTipInstance = tip;
        return;
    }
    // Angles are measured from TOP at 0 degrees: LEFT is 90, RIGHT -90 and BOTTOM 180.
    float angle = 0.0f;
    switch (toolTipDirection) {
        case ToolTipComponentCtrl::Direction::LEFT:
            angle = 90.0f;
            break;
        case ToolTipComponentCtrl::Direction::RIGHT:
            angle = -90.0f;
            break;
        case ToolTipComponentCtrl::Direction::BOTTOM:
            angle = 180.0f;
            break;
        case ToolTipComponentCtrl::Direction::TOP:
            angle = 0.0f;
            break;
    }
    engine::GameObject* arrow = UIInstance::Create("TutorialArrow", tooltipPosition);
    if (arrow == nullptr) return;
    // When set, aimArrow takes over the placement completely; otherwise only the rotation is
    // applied.
    if (aimArrow)
        aimArrow(arrow, tooltipPosition, angle);
    else if (auto* rt = arrow->GetComponent<engine::RectTransform>())
        rt->rotation = angle;
    _tutorialArrowInstance = arrow;
}

void TutorialTooltipCtrl::OnClickThis() {
    // The hint is removed even when there is no store to remember the click.
    if (LocalStore2::instance != nullptr && !tutorialToolTipId.empty())
        LocalStore2::instance->SetTutorialTooltipPlayed(tutorialToolTipId);
    Destroy();
}

// Can be called repeatedly: once the references are cleared, Get finds nothing more to destroy.
void TutorialTooltipCtrl::Destroy() {
    if (engine::GameObject* o = _toolTipInstance.Get()) engine::Destroy(o);
    if (engine::GameObject* o = _tutorialArrowInstance.Get()) engine::Destroy(o);
    _toolTipInstance = nullptr;
    _tutorialArrowInstance = nullptr;
}

std::vector<std::string> TutorialTooltipCtrl::Configure(TutorialTooltipCtrl* self,
                                                        const engine::json::Value& fields) {
    std::vector<std::string> errors;
    // A missing key gives an empty string and no error; a value of another type gives an empty
    // string and an error.
    auto text = [&](const char* key) -> std::string {
        const engine::json::Value* v = fields.Find(key);
        if (v == nullptr) return {};
        if (!v->IsString()) errors.push_back(std::string(key) + " must be a text");
        return v->IsString() ? v->DecodedString() : std::string();
    };
    self->tutorialToolTipId = text("id");
    self->toolTipMessage = text("message");
    self->_positionPath = text("position");
    if (const std::string d = text("direction"); !d.empty()) {
        // The index becomes the enum value, so the names must follow the order of Direction: "TOP"
        // is at index 2, which is Direction::TOP. An unknown name leaves the direction unchanged.
        static const char* kNames[] = {"LEFT", "RIGHT", "TOP", "BOTTOM"};
        bool found = false;
        for (int i = 0; i < 4; ++i)
            if (d == kNames[i]) {
                self->toolTipDirection = static_cast<ToolTipComponentCtrl::Direction>(i);
                found = true;
            }
        if (!found) errors.push_back("direction \"" + d + "\" is unknown");
    }
    if (const std::string t = text("type"); !t.empty()) {
        if (t == "Text")
            self->type = Types::Text;
        else if (t == "Arrow")
            self->type = Types::Arrow;
        else
            errors.push_back("type \"" + t + "\" is unknown");
    }
    return errors;
}

engine::UIBindings TutorialTooltipCtrl::Bindings(TutorialTooltipCtrl* self) {
    engine::UIBindings b;
    if (self == nullptr) return b;
    // "." means the component's own node and adds no reference; another non-empty path is also
    // reported in refs. With an empty path tooltipPosition is left alone, and Create returns early
    // if it is null.
    if (self->_positionPath == ".") {
        self->tooltipPosition = self->GetGameObject();
    } else if (!self->_positionPath.empty()) {
        b.refs.push_back(self->_positionPath);
        self->tooltipPosition = self->GetGameObject()->Find(self->_positionPath);
    }
    // Comes last because Create needs tooltipPosition.
    self->Create();
    return b;
}
