#pragma once

#include "engine/core/Event.h"
#include "ui/DataListComponentCtrl.h"
#include "ui/UIBehaviour.h"

class WindowBindings;
namespace Data {
struct SceneItemData;
}
namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

// What a per-bunch release button shows and releases.
struct TrenchActionGroupItemButtonOptions : UIBehaviourOptions {
    int itemId = 0;
    int trenchIndex = 0;
};

// The order button over a trench where the player's run-and-hit units stopped: release them all,
// release one bunch, or open and close the trench to the player's own units.
class TrenchActionButtonCtrl : public UIBehaviour {
public:
    engine::RectTransform* RectTransform = nullptr;
    engine::RectTransform* Container = nullptr;
    // The two looks of the lock toggle: shown while the trench is unlocked, or locked.
    engine::GameObject* LockStateEnabled = nullptr;
    engine::GameObject* LockStateDisabled = nullptr;
    engine::GameObject* Icon = nullptr;
    DataListComponentCtrl* GroupContainer = nullptr;
    // The per-bunch button's template.
    std::string TrenchActionGroupItemButton = "TrenchActionGroupItemButton";

    int trenchIndex = 0;
    bool isHolding = false;

    void Init();
    void Refresh();
    void SetPosition(float pos_x, float pos_y);
    void SetInnerScale(float s);
    void StartTimer();
    void OnClickMoveAllButton();
    void OnClickMoveGroupButton();
    void OnClickLockOrUnlockTrenchButton();
    void ShowGroupItems();
    void HideGroupItems();
    bool IsGroupOpen() const { return _isGroupOpen; }
    // The per-bunch buttons shown now, in list order.
    std::vector<class TrenchActionGroupItemButtonCtrl*> GroupButtons() const;

    static void Bind(WindowBindings& b, TrenchActionButtonCtrl* self);

private:
    void _RefreshLockState();
    engine::Routine _HoldTimer(int seconds);

    bool _isGroupOpen = false;
    int _previousBunchCount = 0;
    std::vector<int> _shownBunches;
};

// Releases one bunch held in a trench.
class TrenchActionGroupItemButtonCtrl : public UIBehaviour {
public:
    engine::Image* Thumb = nullptr;
    engine::RectTransform* Container = nullptr;
    // Raised after a tap (the tutorials listen to it).
    engine::Event<> OnClicked;

    void SetData(const UIBehaviourOptions* data) override;
    void OnClickThis();
    int BunchId() const { return _bunchId; }

    static void Bind(WindowBindings& b, TrenchActionGroupItemButtonCtrl* self);

private:
    const Data::SceneItemData* _itemData = nullptr;
    int _bunchId = -1;
    int _trenchIndex = 0;
};
