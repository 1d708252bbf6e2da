#pragma once

#include <memory>
#include <vector>

#include "data/ShopRecords.h"
#include "engine/core/Component.h"
#include "engine/ui/UITemplate.h"
#include "ui/ClosableWindowCtrl.h"

struct ShopWindowOptions : ClosableWindowOptions {
    int selectedShopSet = -1;
    std::vector<int> shopSets;
    int filterItemId = -1;
};

// The buy path: confirmation where wanted, the price, the rewards queued for the collection,
// bought crates opened, unlocks granted.
class IAPController : public engine::Component {
public:
    static inline IAPController* instance = nullptr;

    void Buy(int shopItemId, bool promptNeeded);
    void FinishBuy(int shopItemId);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

// One shop card.
class ShopItemCtrl : public UIBehaviour {
public:
    const Data::ShopItemData* shopItemData = nullptr;
    int IdMain = -1;
    int IdFirst = -1;
    bool promptless = false;

    void SetData(const UIBehaviourOptions* data) override;
    void OnClickThis();
    int GetRewardType() const;

    static engine::UIBindings Bindings(ShopItemCtrl* self);
};

// A tab of the shop's tab bar, one per shop set.
class ShopWindowTabItemCtrl : public UIBehaviour {
public:
    int setId = 0;
    int tabIndex = 0;
    void SetData(const UIBehaviourOptions* data) override;
    void SetSelected(bool selected);
    void OnClickThis();

    static engine::UIBindings Bindings(ShopWindowTabItemCtrl* self);
};

struct ShopWindowTabItemOptions : UIBehaviourOptions {
    int tabIndex = 0;
    bool selected = false;
};

// The shop: a tab per shop set, a grid of cards per set. While a battle runs it pauses it.
class ShopWindowCtrl : public ClosableWindowCtrl {
public:
    static inline ShopWindowCtrl* instance = nullptr;

    int selectedShopSet = -1;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void Refresh();
    void RenderItems(int shopSetId);
    void OnSelectTab(int tabIndex);
    void Close() override;
    // The shared back button does not close the shop; its own close button does.
    void OnClickBackButton() override {}
    void OnClickCloseButton() { Close(); }
    int ShownSet() const { return _shownSet; }

    static engine::UIBindings Bindings(ShopWindowCtrl* self);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override;

private:
    std::vector<int> _sets;
    int _shownSet = -1;
    bool _pausedBattle = false;
};

struct PurchaseItemWindowOptions : ClosableWindowOptions {
    int shopItemId = -1;
    std::string alerttitle;
};

// Asks before a purchase and lists what a crate may hold.
class PurchaseItemWindowCtrl : public ClosableWindowCtrl {
public:
    static inline PurchaseItemWindowCtrl* instance = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void OnClickBuyButton();
    void OnClickCloseButton() { Close(); }

    static engine::UIBindings Bindings(PurchaseItemWindowCtrl* self);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

private:
    int _shopItemId = -1;
};
