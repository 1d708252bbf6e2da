/*
 * A counter shows its resource's amount in a label from its first frame and rewrites it when that
 * resource's count event is raised. The tests set amounts through Utils or the battle manager,
 * raise the matching event by hand and read the label back. The coin and cash events belong to the
 * UIController and the courage event to the battle manager, so the first test builds both before
 * the counters start.
 */
#include "ui/ResourcePanelCtrl.h"

#include <gtest/gtest.h>

#include "../progress/StoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"
#include "ui/UIController.h"

namespace storetest {
namespace {

class ResourcePanelTest : public StoreTest {
protected:
    // The item and label are filled in straight after the component is added and before the
    // caller's Step, so they are ready when the counter first runs.
    ResourcePanelCtrl* Counter(int resource) {
        engine::GameObject* o = engine::GameObject::Create("Counter");
        o->AddComponent<engine::RectTransform>();
        auto* label = o->AddComponent<engine::Text>();
        auto* c = o->AddComponent<ResourcePanelCtrl>();
        c->resourceItemId = resource;
        c->CountText = label;
        return c;
    }
};

TEST_F(ResourcePanelTest, CountChangeEventsReachTheTopBarCountersUntilTheyAreDestroyed) {
    auto store = std::make_unique<LocalStore2>();
    SceneController* battle = AddBattleManager(false, false);
    auto* ui = engine::GameObject::Create("UI")->AddComponent<UIController>();
    Utils::SetCoinCount(120);
    Utils::SetCashCount(7);
    ResourcePanelCtrl* coins = Counter(ResourcePanelCtrl::kCoins);
    ResourcePanelCtrl* cash = Counter(ResourcePanelCtrl::kCash);
    ResourcePanelCtrl* courage = Counter(ResourcePanelCtrl::kCourage);
    Step();
    EXPECT_EQ(coins->CountText->GetText(), "120");
    EXPECT_EQ(cash->CountText->GetText(), "7");
    EXPECT_EQ(courage->CountText->GetText(), "0");

    Utils::SetCoinCount(95);
    ui->OnChangeCoinCountEvent.Raise();
    EXPECT_EQ(coins->CountText->GetText(), "95");
    EXPECT_EQ(cash->CountText->GetText(), "7");
    battle->SetCurrentCouragePoints(30);
    battle->OnChangeCouragePointsCountEvent.Raise();
    EXPECT_EQ(courage->CountText->GetText(), "30");

    // Destroyed counters, whatever their resource, no longer follow their events.
    engine::Destroy(coins->GetGameObject());
    engine::Destroy(courage->GetGameObject());
    // The listeners are checked after a frame has passed, which gives the destruction time to be
    // carried out.
    Step();
    EXPECT_FALSE(ui->OnChangeCoinCountEvent.HasListeners());
    EXPECT_FALSE(battle->OnChangeCouragePointsCountEvent.HasListeners());
    // The cash counter still lives, so its listener must outlast the other two.
    EXPECT_TRUE(ui->OnChangeCashCountEvent.HasListeners());
}

TEST_F(ResourcePanelTest, WithoutTheBattleManagerACounterFollowsNothing) {
    auto* ui = engine::GameObject::Create("UI")->AddComponent<UIController>();
    Counter(ResourcePanelCtrl::kCoins);
    Step();
    // The coin event belongs to the UIController, which exists here, yet the counter does not
    // subscribe.
    EXPECT_FALSE(ui->OnChangeCoinCountEvent.HasListeners());
}

}  // namespace
}  // namespace storetest
