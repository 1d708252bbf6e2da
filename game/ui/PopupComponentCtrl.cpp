/*
 * Fills a bubble popup from its options and places it so that the edge facing the target lies on a
 * given canvas point. Bindings finds the box, title and list under the template's root and looks
 * up the four bubble sprites. SetData then works with whichever of these were found and skips the
 * rest. It also records the popup in the static `instance`, which OnDestroy clears again.
 */
#include "ui/PopupComponentCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr const char* kBox = "Box";
constexpr const char* kTitle = "Box/Title";
constexpr const char* kList = "Box/List";

// Moves `rt` so that its pivot sits on the canvas point `p` (anchors meeting in one point).
void PlacePivotAt(engine::RectTransform* rt, engine::Vector2 p) {
    const engine::Rect parent = rt->ParentRect();
    // The point anchoredPosition is measured from. With a parent x of -400, a width of 800 and
    // anchorMin.x 0, the anchor is at -400, so p.x 120 becomes 520.
    const engine::Vector2 anchor{parent.x + parent.width * rt->anchorMin.x,
                                 parent.y + parent.height * rt->anchorMin.y};
    rt->anchoredPosition = {p.x - anchor.x, p.y - anchor.y};
}

}  // namespace

void PopupComponentCtrl::SetData(const UIBehaviourOptions* options) {
    const auto* data = dynamic_cast<const PopupComponentOptions*>(options);
    if (data == nullptr) return;
    instance = this;
    if (TitleText != nullptr) {
        TitleText->SetText(data->title);
        TitleText->GetGameObject()->SetActive(!data->title.empty());
    }
    const std::optional<engine::Sprite>* sprite = &boxBubbleLeft;
    // The pivot is the edge midpoint that touches the spot: LEFT has x 1, the right edge, so the
    // box lies to the left of it. These starting values are LEFT's.
    engine::Vector2 pivot{1.0f, 0.5f};
    switch (data->direction) {
        case Direction::LEFT:
            break;
        case Direction::RIGHT:
            sprite = &boxBubbleRight;
            pivot = {0.0f, 0.5f};
            break;
        case Direction::TOP:
            sprite = &boxBubbleTop;
            pivot = {0.5f, 0.0f};
            break;
        case Direction::BOTTOM:
            sprite = &boxBubbleBottom;
            pivot = {0.5f, 1.0f};
            break;
    }
    if (BoxImage != nullptr && sprite->has_value()) BoxImage->sprite = *sprite;
    auto* rt = GetComponent<engine::RectTransform>();
    if (rt != nullptr) {
        rt->pivot = pivot;
        rt->anchoredPosition = {0, 0};
    }
    if (DataList != nullptr) DataList->SetData(&data->listOptions);
    // Uses the pivot set above, so the edge chosen for the direction is what lands on the
    // position.
    if (rt != nullptr) PlacePivotAt(rt, data->position);
}

void PopupComponentCtrl::OnDestroy() {
    // Another popup may have taken `instance` since; destroying this one must not clear that
    // pointer.
    if (instance == this) instance = nullptr;
}

engine::UIBindings PopupComponentCtrl::Bindings(PopupComponentCtrl* self) {
    engine::UIBindings b;
    b.refs = {kBox, kTitle, kList};
    // Without a component only the reference paths are returned.
    if (self == nullptr) return b;
    engine::GameObject* root = self->GetGameObject();
    if (engine::GameObject* box = root->Find(kBox)) self->BoxImage = box->GetComponent<engine::Image>();
    if (engine::GameObject* title = root->Find(kTitle)) self->TitleText = title->GetComponent<engine::Text>();
    if (engine::GameObject* list = root->Find(kList)) {
        self->DataList = list->GetComponent<DataListComponentCtrl>();
        if (self->DataList == nullptr) self->DataList = list->AddComponent<DataListComponentCtrl>();
    }
    auto sprite = [](const char* name) -> std::optional<engine::Sprite> {
        if (const engine::Sprite* s = engine::UISprites::Find(name)) return *s;
        return std::nullopt;
    };
    self->boxBubbleLeft = sprite("ui_bubble_left");
    self->boxBubbleRight = sprite("ui_bubble_right");
    self->boxBubbleTop = sprite("ui_bubble_top");
    self->boxBubbleBottom = sprite("ui_bubble_bottom");
    return b;
}
