#pragma once

#include "engine/core/Event.h"
#include "ui/PrepareProgress.h"
#include "ui/UIBehaviour.h"

class WindowBindings;
namespace Data {
struct SceneItemData;
}
namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// A unit button of the HUD: the unit's thumbnail and cost, its cooldown filler, and the lock of a
// unit the player has not unlocked. A tap drops the unit's bunch or arms a drag-and-drop unit.
class ItemButtonCtrl : public UIBehaviour {
public:
    engine::Image* Thumb = nullptr;
    engine::Text* PriceText = nullptr;
    engine::Text* CountText = nullptr;
    engine::RectTransform* Container = nullptr;
    engine::CanvasGroup* Group = nullptr;
    engine::GameObject* LockIcon = nullptr;
    engine::GameObject* CountPanel = nullptr;
    engine::GameObject* PricePanel = nullptr;
    engine::GameObject* LockImage = nullptr;
    engine::GameObject* CountLimitPanel = nullptr;
    engine::Text* CountLimitPanelCountText = nullptr;
    engine::GameObject* MaxLabel = nullptr;
    engine::Image* ProgressFiller = nullptr;
    engine::GameObject* RealFiller = nullptr;
    engine::GameObject* GreenFiller = nullptr;
    engine::GameObject* DragNDropPanel = nullptr;
    engine::Text* HotkeyText = nullptr;
    engine::Image* PriceIcon = nullptr;

    int itemId = 0;
    bool isSpecialItem = false;
    bool isActive = false;
    bool isCustomItem = false;
    int limitedItemCount = 0;
    // Raised when a drag-and-drop unit becomes armed.
    engine::Event<> OnStartDrag;
    // Raised after a tap the button acted on (the tutorials listen to it).
    engine::Event<> OnClicked;

    void Init();
    void ChangeState(bool active);
    void RefreshState();
    void PressForDragAndDrop(bool isTrue);
    void OnClickThis();
    void StartProgressForPrepare();
    void StopProgressForPrepare();

    bool IsLocked() const { return _locked; }
    bool IsProgressStarted() const { return _progress.Started(); }
    const Data::SceneItemData* ItemData() const { return _itemData; }
    // The key label shown on the button ("1".."9", "0"; empty for none).
    void SetHotkey(const std::string& label);

    // A drag that starts on a drag-and-drop unit's button arms the unit and goes on over the field
    // (the camera places it where it is let go); other buttons drag as any UI item.
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    static void Bind(WindowBindings& b, ItemButtonCtrl* self);

protected:
    void Update() override;

private:
    const Data::SceneItemData* _itemData = nullptr;
    bool _locked = false;
    PrepareProgress _progress;
    bool _pressed = false;
};
