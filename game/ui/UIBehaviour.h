#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

// The key by which a keyed list tells its items apart; every item's options derive from it.
struct UIBehaviourOptions {
    virtual ~UIBehaviourOptions() = default;
    int id = 0;
};

// Base of every list item, widget and window.
class UIBehaviour : public engine::Component,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
public:
    virtual void SetData(const UIBehaviourOptions* data);
    // Back to the middle of its anchors.
    void Recenter();
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    // Whether a drag that started on a UI item is under way (the camera does not pan then).
    static bool IsDraggingUI() { return _draggingUI; }

private:
    static inline bool _draggingUI = false;
};
