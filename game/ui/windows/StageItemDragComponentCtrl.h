#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vector.h"
#include "ui/UIBehaviour.h"

class SceneItemBaseCtrl;
class WindowBindings;
namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

// What a drag handle moves: a trench (by index) or a placed unit.
struct StageItemDragComponenOptions : UIBehaviourOptions {
    // -1: no trench.
    int trenchIndex = -1;
    engine::Ref<SceneItemBaseCtrl> sceneItem;
};

// A handle over a trench or a placed unit that drags it along the battlefield, x only (the
// custom-battle layout editor's). Dragging a trench carries its two neighbouring waypoints with it
// and the trench art; letting go re-sorts the path.
class StageItemDragComponentCtrl : public UIBehaviour {
public:
    static constexpr engine::Vector2 kTrenchSize{90.0f, 230.0f};
    static constexpr engine::Vector2 kUnitSize{200.0f, 200.0f};
    // The waypoints on either side of a dragged trench stay this far from it.
    static constexpr float kNeighbourGap = 0.2f;

    engine::RectTransform* RectTransform = nullptr;

    void SetData(const UIBehaviourOptions* data) override;
    const StageItemDragComponenOptions& Data() const { return _data; }
    // Back over what it moves (on set-up and after each camera pan).
    void OnUpdateScenePan();

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    static void Bind(WindowBindings& b, StageItemDragComponentCtrl* self);

protected:
    void OnDestroy() override;

private:
    // The object this handle stands over: the trench point or the unit; null when gone.
    engine::GameObject* _Target() const;
    void _MoveTrench(float x);

    StageItemDragComponenOptions _data;
    engine::Vector2 _startingDeltaPos;
    float _yStartingPos = 0.0f;
    bool _subscribed = false;
};
