/*
 * Tracks whether a UI drag is under way in one static flag shared by all instances: begin and drag
 * events set it, the end event clears it.
 */
#include "ui/UIBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

// Ignores its data, so a subclass without options need not override it.
void UIBehaviour::SetData(const UIBehaviourOptions*) {}

void UIBehaviour::Recenter() {
    if (auto* rt = GetComponent<engine::RectTransform>()) rt->anchoredPosition = {0, 0};
}

void UIBehaviour::OnBeginDrag(engine::PointerEventData&) {
    _draggingUI = true;
}

void UIBehaviour::OnDrag(engine::PointerEventData&) {
    _draggingUI = true;
}

void UIBehaviour::OnEndDrag(engine::PointerEventData&) {
    _draggingUI = false;
}
