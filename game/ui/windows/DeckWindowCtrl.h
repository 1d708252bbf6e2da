#pragma once

#include <memory>
#include <vector>

#include "data/SceneItemData.h"
#include "engine/ui/UITemplate.h"
#include "ui/ClosableWindowCtrl.h"

class DeckWindowCtrl;

struct DeckContentItemOptions : UIBehaviourOptions {
    int type = 0;
    bool interactable = true;
};

// One unit card: a list card (tap or drag onto the deck row to change the deck) or a deck-row card.
class DeckContentItemCtrl : public UIBehaviour {
public:
    enum Type { UNIT_ITEM = 0, DECK_ITEM = 1, EMPTY = 2 };

    int itemId = 0;
    Type type = UNIT_ITEM;
    bool isSelected = false;
    const Data::SceneItemData* itemData = nullptr;

    void SetData(const UIBehaviourOptions* data) override;
    void Refresh();
    void SetSelected(bool selected);
    void OnClickThis();

    // A list card dropped on the deck row joins the deck; a deck-row card dropped off it leaves.
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    static engine::UIBindings Bindings(DeckContentItemCtrl* self);

private:
    bool _dragged = false;
};

struct SlotItemOptions : UIBehaviourOptions {
    int mission = 0;
    bool isPurchaseByAdsItem = false;
    bool isPurchaseByCoinItem = false;
};

// A battle-slot frame, or an offer of an extra slot for this run of missions.
class SlotItemCtrl : public UIBehaviour {
public:
    void SetData(const UIBehaviourOptions* data) override;
    void OnClickThis();
    const SlotItemOptions& Options() const { return _options; }

    static engine::UIBindings Bindings(SlotItemCtrl* self);

private:
    int _id = 0;
    int _mission = 0;
    SlotItemOptions _options;
};

struct DeckWindowOptions : ClosableWindowOptions {
    int mission = 0;
};

// Before a campaign mission above 3: every ground and air unit, the deck, the extra-slot offers,
// and the battle button that takes the fuel and starts the mission.
class DeckWindowCtrl : public ClosableWindowCtrl {
public:
    static inline DeckWindowCtrl* instance = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void Refresh();
    void RenderUnitItems();
    void RenderAirUnitItems();
    void RenderSlotItems();
    void RenderDeckItems();
    void OnClickItem(DeckContentItemCtrl* card);
    void OnClickBattleButton();
    void OnClickBackButton() override;
    void UnlockSlotsByAds();
    void UnlockSlotsByPurchase();
    int SelectedMission() const { return _selectedMission; }

    static engine::UIBindings Bindings(DeckWindowCtrl* self);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void _RenderRoster(const char* list, int roster);

    int _selectedMission = 0;
    int _slotCount = 0;
};
