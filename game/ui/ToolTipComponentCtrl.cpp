/*
 * Fills a tooltip built from a template and registers UI classes under the names templates use.
 * Bindings looks up the box, text and arrow nodes and keeps them as raw pointers on the component.
 * SetData works through those pointers, so it has to come after Bindings; nodes that were not
 * found stay null and are skipped.
 */
#include "ui/ToolTipComponentCtrl.h"

#include "ui/windows/MetaWindowClasses.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ServiceWindows.h"
#include "ui/WidgetClasses.h"
#include "ui/windows/BattleWindows.h"
#include "ui/windows/AroundBattleWindows.h"

namespace {

constexpr const char* kBox = "Box";
constexpr const char* kText = "Box/Text";
// Bindings picks these by index, so the order left, right, top, bottom has to stay as it is.
constexpr const char* kArrows[] = {"ArrowLeft", "ArrowRight", "ArrowTop", "ArrowBottom"};

}  // namespace

void ToolTipComponentCtrl::SetData(const std::string& message, Direction direction) {
    if (Text != nullptr) Text->SetText(message);
    // Hiding all four first lets SetData be called again with another direction without leaving
    // the earlier arrow on.
    for (engine::GameObject* a : {arrowLeft, arrowRight, arrowTop, arrowBottom})
        if (a != nullptr) a->SetActive(false);
    engine::GameObject* shown = nullptr;
    engine::Vector2 pivot{0.5f, 0.5f};
    switch (direction) {
        case Direction::LEFT:
            shown = arrowLeft;
            pivot = {1.0f, 0.5f};
            break;
        case Direction::RIGHT:
            shown = arrowRight;
            pivot = {0.0f, 0.5f};
            break;
        case Direction::TOP:
            shown = arrowTop;
            pivot = {0.5f, 0.0f};
            break;
        case Direction::BOTTOM:
            shown = arrowBottom;
            pivot = {0.5f, 1.0f};
            break;
    }
    if (shown != nullptr) shown->SetActive(true);
    // With the anchored position at zero, the pivot alone decides which edge meets the anchor.
    // LEFT gives x = 1, so the right edge sits there and the box extends to the left.
    if (auto* rt = GetComponent<engine::RectTransform>()) {
        rt->pivot = pivot;
        rt->anchoredPosition = {0, 0};
    }
}

engine::UIBindings ToolTipComponentCtrl::Bindings(ToolTipComponentCtrl* self) {
    engine::UIBindings b;
    b.refs = {kBox, kText, kArrows[0], kArrows[1], kArrows[2], kArrows[3]};
    // A null component still yields the list of names; the lookups below need a real one.
    if (self == nullptr) return b;
    engine::GameObject* root = self->GetGameObject();
    auto find = [root](const char* path) { return root->Find(path); };
    if (engine::GameObject* box = find(kBox)) self->BoxImage = box->GetComponent<engine::Image>();
    if (engine::GameObject* text = find(kText)) self->Text = text->GetComponent<engine::Text>();
    self->arrowLeft = find(kArrows[0]);
    self->arrowRight = find(kArrows[1]);
    self->arrowTop = find(kArrows[2]);
    self->arrowBottom = find(kArrows[3]);
    return b;
}

void RegisterUIClasses() {
    RegisterWidgetClasses();
    RegisterBattleWindowClasses();
    RegisterMetaWindowClasses();
    engine::UIClasses::Register(
        "ToolTipComponentCtrl",
        {[](engine::GameObject* o) -> engine::Component* { return o->AddComponent<ToolTipComponentCtrl>(); },
         [](engine::Component* c) {
             // The cast gives null for a null or differently typed component, and Bindings then
             // returns just the names.
             return ToolTipComponentCtrl::Bindings(dynamic_cast<ToolTipComponentCtrl*>(c));
         }});
    ServiceWindows::Register();
    RegisterAroundBattleWindows();
}
