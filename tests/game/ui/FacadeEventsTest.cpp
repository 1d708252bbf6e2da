#include <gtest/gtest.h>

#include "battle/BattleEvents.h"
#include "engine/core/GameObject.h"
#include "progress/ProgressEvents.h"
#include "support/EngineTest.h"
#include "ui/UIController.h"
#include "ui/windows/CollectRewardsWindowCtrl.h"
#include "ui/windows/GameOverlayWindowCtrl.h"

namespace {

struct CountingHud : GameOverlayWindowCtrl {
    int moraleRefreshes = 0;
    std::vector<int> hiddenTrenchButtons;
    void RefreshMorale() override { ++moraleRefreshes; }
    void HideTrenchActionButton(int trenchIndex) override { hiddenTrenchButtons.push_back(trenchIndex); }
};

struct CountingCollection : CollectRewardsWindowCtrl {
    int stopped = 0;
    void StopImmediate() override { ++stopped; }
};

using FacadeEventsTest = EngineTest;

// A HUD hears the battle while it is the open one; once closed it hears nothing more, even before
// its object is freed at the end of the frame.
TEST_F(FacadeEventsTest, TheHudHearsTheBattleOnlyWhileItIsOpen) {
    auto* hud = engine::GameObject::Create("hud")->AddComponent<CountingHud>();
    BattleEvents::OnMoraleChanged.Raise();
    BattleEvents::OnHideTrenchActionButton.Raise(2);
    EXPECT_EQ(hud->moraleRefreshes, 1);
    EXPECT_EQ(hud->hiddenTrenchButtons, std::vector<int>{2});

    BattleEvents::OnCloseHud.Raise();
    EXPECT_EQ(GameOverlayWindowCtrl::instance, nullptr);
    BattleEvents::OnMoraleChanged.Raise();
    EXPECT_EQ(hud->moraleRefreshes, 1);
    Step();
    EXPECT_FALSE(BattleEvents::OnMoraleChanged.HasListeners());
}

// The UI facade passes the store's count changes on as its own events and opens the low-coin panel.
TEST_F(FacadeEventsTest, TheUIFacadeRelaysCountsAndShowsTheLowCoinPanel) {
    auto* ui = engine::GameObject::Create("ui")->AddComponent<UIController>();
    ui->LowCoinPanel = engine::GameObject::Create("LowCoinPanel");
    ui->LowCoinPanel->SetActive(false);
    int coins = 0, fuel = 0;
    ui->OnChangeCoinCountEvent.Add([&] { ++coins; });
    ui->OnChangeFuelCountEvent.Add([&] { ++fuel; });
    ProgressEvents::OnChangeCoinCount.Raise();
    ProgressEvents::OnChangeFuelCount.Raise();
    BattleEvents::OnFuelChanged.Raise();
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(fuel, 2);
    BattleEvents::OnLowCoins.Raise();
    EXPECT_TRUE(ui->LowCoinPanel->ActiveSelf());
}

// A counting collection window credits at once when asked and says so; with none open nobody does.
TEST_F(FacadeEventsTest, AnOpenCollectionWindowFinishesWhenTheBattleAsks) {
    bool collecting = false;
    BattleEvents::OnFinishRewardCollection.Raise(collecting);
    EXPECT_FALSE(collecting);
    auto* window = engine::GameObject::Create("collect")->AddComponent<CountingCollection>();
    BattleEvents::OnFinishRewardCollection.Raise(collecting);
    EXPECT_TRUE(collecting);
    EXPECT_EQ(window->stopped, 1);
}

}  // namespace
