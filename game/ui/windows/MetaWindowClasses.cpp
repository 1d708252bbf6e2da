/*
 * Links class names to C++ components for the template loader: each entry pairs a function that
 * adds the component to a game object with one that asks the component for its UI bindings.
 */
#include "ui/windows/MetaWindowClasses.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UITemplate.h"
#include "ui/windows/CollectRewardsWindowCtrl.h"
#include "ui/windows/CrateOpenWindowCtrl.h"
#include "ui/windows/DeckWindowCtrl.h"
#include "ui/windows/MainMenuWindowCtrl.h"
#include "ui/windows/MissionsWindowCtrl.h"
#include "ui/windows/ShopWindowCtrl.h"

namespace {

// T needs a static Bindings that takes a T*. The dynamic_cast yields null when the component
// passed in is not a T, so Bindings has to accept a null pointer.
template <class T>
void Register(const char* name) {
    engine::UIClasses::Register(
        name, {[](engine::GameObject* o) -> engine::Component* { return o->AddComponent<T>(); },
               [](engine::Component* c) { return T::Bindings(dynamic_cast<T*>(c)); }});
}

}  // namespace

// The names are plain strings the compiler cannot check against T, so a renamed class needs its
// string looked at too.
void RegisterMetaWindowClasses() {
    Register<MainMenuWindowCtrl>("MainMenuWindowCtrl");
    Register<MissionsWindowCtrl>("MissionsWindowCtrl");
    Register<CampaignItemCtrl>("CampaignItemCtrl");
    Register<MissionLoadingWindowCtrl>("MissionLoadingWindowCtrl");
    Register<DeckWindowCtrl>("DeckWindowCtrl");
    Register<DeckContentItemCtrl>("DeckContentItemCtrl");
    Register<SlotItemCtrl>("SlotItemCtrl");
    Register<ShopWindowCtrl>("ShopWindowCtrl");
    Register<ShopItemCtrl>("ShopItemCtrl");
    Register<ShopWindowTabItemCtrl>("ShopWindowTabItemCtrl");
    Register<PurchaseItemWindowCtrl>("PurchaseItemWindowCtrl");
    Register<CollectRewardsWindowCtrl>("CollectRewardsWindowCtrl");
    Register<CrateOpenWindowCtrl>("CrateOpenWindowCtrl");
    Register<CrateCollectItemCtrl>("CrateCollectItemCtrl");
}
