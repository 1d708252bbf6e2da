/*
 * Checks the stats panel for troops and boosters: the texts, bars and button state it shows, and
 * what a tap on its action button does to the saved state. Each test arranges rank, levels or item
 * data first, then opens a window or loads the template and steps frames until the lists are
 * built. Expected costs and bar widths are worked out from the item data, so they follow changes
 * to it. Changes made behind an open panel need a Refresh or SetData before they show.
 */
#include "ui/windows/TroopsWindowCtrl.h"

#include <cstdio>

#include "game/ui/windows/WindowsFixture.h"
#include "ui/windows/UnitsStatsComponentCtrl.h"

namespace {

using battletest::Edit;
using windowstest::WindowsTest;
using StatsType = UnitsStatsComponentCtrl::Type;

class TroopsWindowTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        InitReturningPlayer();
    }
    // Returns null when no window opened, after recording a failure. ASSERT cannot be used in a
    // function that returns a value, so callers assert on the result.
    UnitsStatsComponentCtrl* OpenTroops() {
        ui->ShowTroopsWindow("main_menu");
        TroopsWindowCtrl* w = Open<TroopsWindowCtrl>();
        EXPECT_NE(w, nullptr);
        // Ten frames of 1/60 s are about 0.17 s, enough to pass that delay.
        Step(10);  // the lists are built 0.1 s after opening
        return w != nullptr ? w->UnitsStatsComponent : nullptr;
    }
    // A missing label reads as a marker text, so the comparison fails with a message instead of
    // crashing.
    static std::string Text(const engine::Text* t) { return t != nullptr ? t->GetText() : "<none>"; }
    // Takes the parents into account: an active object under a hidden panel does not count as
    // shown.
    static bool Shown(const engine::GameObject* o) { return o != nullptr && o->ActiveInHierarchy(); }
    // A ground unit the player's rank has unlocked but who is not hired.
    int UnlockedUnhired() const {
        // Takes the first match in the market item's order; -1 means that there is none, and the
        // caller has to check for it.
        for (int id : items->GetMarketItem(159)->GetItems())
            if (!Utils::IsItemLocked(id) && !Utils::IsTroopHired(id)) return id;
        return -1;
    }
};

TEST_F(TroopsWindowTest, AHiredUnitShowsItsNextLevelAndTheRankItNeeds) {
    Utils::SetXP(items->GetAllPlayerLevelItems()[2].requiredXP);  // rank 3
    const int rank = Utils::GetCurrentRank();
    const int unit = 56;
    store->HireTroop(unit, true);
    store->SetItemLevel(unit, 2);
    // A reference to the live configuration entry, not a copy, so the later change of unlockRank
    // reaches the panel too.
    Data::UnitLevelItemData& level3 = Edit(items->GetUnitLevelItem(3));
    // One rank above the player's, so the level 2 unit has a next level that is still locked.
    level3.unlockRank = rank + 1;
    UnitsStatsComponentCtrl* stats = OpenTroops();
    ASSERT_NE(stats, nullptr);
    // No row was tapped, so this is the selection the panel makes by itself.
    EXPECT_EQ(stats->_selectedItemId, unit);  // the first of the roster
    EXPECT_EQ(Text(stats->UnitLevelText), "2");
    EXPECT_EQ(Text(stats->ActionLabel), "UPGRADE");
    EXPECT_EQ(Text(stats->CostText), std::to_string(level3.cost.cost));
    EXPECT_FALSE(stats->ActionButton->interactable);
    EXPECT_TRUE(Shown(stats->NeedPlayerRankPanel));
    EXPECT_EQ(Text(stats->NeedPlayerRankInfoLabel), "Need Player Rank ");
    EXPECT_EQ(Text(stats->NeedPlayerRankInfoText), std::to_string(rank + 1));

    // Each bar: the value at level 2, the fill to it and the lighter fill to level 3, both
    // against the top level.
    const Data::SceneItemData& r = *items->GetSceneItemById(unit);
    // The number of levels doubles as the top level, because levels count from 1.
    const int n = static_cast<int>(items->GetUnitLevels().size());
    struct Bar {
        ConfigurationItemComponentCtrl* bar;
        Data::LevelStatType type;
    } const bars[] = {{stats->DamageItem, Data::LevelStatType::DAMAGE},
                      {stats->HealthItem, Data::LevelStatType::HEALTH},
                      {stats->RangeItem, Data::LevelStatType::RANGE},
                      {stats->SpeedItem, Data::LevelStatType::SPEED}};
    // Widths are shares of the full bar. With a full width of 200, a value of 30 now, 40 at the
    // next level and 100 at the top, the fills are 60 and 80.
    for (const Bar& b : bars) {
        const float v = Utils::GetLevelItemValue(r, 2, false, b.type);
        const float next = Utils::GetLevelItemValue(r, 3, false, b.type);
        const float top = Utils::GetLevelItemValue(r, n, false, b.type);
        // The top value is the divisor below, so zero has to stop the test here.
        ASSERT_GT(top, 0.0f);
        const float full = b.bar->_barFullWidth;
        EXPECT_NEAR(b.bar->ProgressFiller->sizeDelta.x, full * v / top, 0.01f) << static_cast<int>(b.type);
        EXPECT_NEAR(b.bar->ProgressFillerNextLevel->sizeDelta.x, full * next / top, 0.01f);
        // A stat that is zero at the current level has its whole bar hidden.
        EXPECT_EQ(b.bar->GetGameObject()->ActiveSelf(), v > 0);
    }

    // The rank reached: the same upgrade is offered and taken.
    level3.unlockRank = rank;
    // The panel was filled while the rank was too low, so it has to read the data again.
    stats->Refresh();
    EXPECT_TRUE(stats->ActionButton->interactable);
    EXPECT_FALSE(Shown(stats->NeedPlayerRankPanel));
    // Both currencies are filled, so the purchase works whichever one the cost is in.
    Utils::SetCoinCount(level3.cost.cost + 5);
    Utils::SetCashCount(level3.cost.cost + 5);
    Tap(stats->ActionButton->GetGameObject());
    EXPECT_EQ(Utils::GetItemLevel(unit), 3);
    EXPECT_EQ(Text(stats->UnitLevelText), "3");
}

TEST_F(TroopsWindowTest, StatTextsFollowTheirKind) {
    // Range reads as tenths cut, the others with one decimal; a zero value hides its bar.
    struct Case {
        Data::LevelStatType type;
        float value;
        // A range of 3.47 is 34.7 tenths, cut to 34 where rounding would give 35. A speed of 1.24
        // is shown as 1.2.
        const char* text;
        bool shown;
    } const cases[] = {{Data::LevelStatType::RANGE, 3.47f, "34", true},
                       {Data::LevelStatType::SPEED, 1.24f, "1.2", true},
                       {Data::LevelStatType::DAMAGE, 0.0f, "0.0", false}};
    UnitsStatsComponentCtrl* stats = OpenTroops();
    ASSERT_NE(stats, nullptr);
    // Edits the shared entry in place, so each SetData call below reads the changed stats of unit
    // 56.
    Data::SceneItemData& r = Edit(items->GetSceneItemById(56));
    for (const Case& c : cases) {
        // A stat that is the same at every level reads the same value at any level.
        if (c.type == Data::LevelStatType::RANGE) r.attackRange = r.attackRangeMax = c.value;
        if (c.type == Data::LevelStatType::SPEED) r.speed = c.value;
        // Damage is derived from the hit point fields. Both ends are zeroed so that no level gives
        // a value above zero.
        if (c.type == Data::LevelStatType::DAMAGE) r.hitPoints = r.hitPointsMax = 0;
        ConfigurationItemComponentCtrl* bar = c.type == Data::LevelStatType::RANGE   ? stats->RangeItem
                                              : c.type == Data::LevelStatType::SPEED ? stats->SpeedItem
                                                                                     : stats->DamageItem;
        // Has to follow the edit, since it fills the text and decides whether the bar is visible.
        bar->SetData(56, c.type);
        EXPECT_EQ(Text(bar->ValueText), c.text);
        EXPECT_EQ(bar->GetGameObject()->ActiveSelf(), c.shown);
    }
}

TEST_F(TroopsWindowTest, HiringInTheMiniWindowJoinsTheDeckAndClosesIt) {
    Utils::SetXP(items->GetAllPlayerLevelItems()[4].requiredXP);
    const int unit = UnlockedUnhired();
    ASSERT_NE(unit, -1);
    ui->ShowTroopsWindowMini(unit);
    TroopsWindowCtrl* mini = Open<TroopsWindowCtrl>();
    // Tells later whether the window still exists. The tap below runs frames in which the window
    // may finish closing and be destroyed, leaving the raw pointer dangling.
    const engine::Ref<engine::Component> miniAlive(mini);
    ASSERT_NE(mini, nullptr);
    Step(10);
    UnitsStatsComponentCtrl* stats = mini->UnitsStatsComponent;
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->_selectedItemId, unit);
    EXPECT_EQ(Text(stats->ActionLabel), "HIRE");
    EXPECT_EQ(stats->ActionButtonBG->color, stats->ActionButtonColorHire);
    EXPECT_FALSE(Shown(stats->NeedPlayerRankPanel));
    // Copied by value, so the expected price does not depend on the item entry later.
    const Data::CostData cost = *items->GetSceneItemById(unit)->hireCost;
    EXPECT_EQ(Text(stats->CostText), std::to_string(cost.cost));
    // Exactly the price in both currencies: having just enough must be accepted.
    Utils::SetCoinCount(cost.cost);
    Utils::SetCashCount(cost.cost);
    store->RemoveFromDeck(56);  // room in the deck
    Tap(stats->ActionButton->GetGameObject());
    EXPECT_TRUE(Utils::IsTroopHired(unit));
    const std::vector<int> deck = Utils::GetDeck();
    EXPECT_NE(std::find(deck.begin(), deck.end(), unit), deck.end());
    // The order matters: mini may be read only when the reference says that it is still alive.
    EXPECT_TRUE(!miniAlive || mini->isClosing);  // a window that finished closing is gone
}

TEST_F(TroopsWindowTest, BoostersUpgradeUpToLevelTen) {
    // The booster contents are a template and not a window, so they get a plain host under the
    // overlay.
    engine::GameObject* root = engine::GameObject::Create("Host", wc->Overlay);
    root->AddComponent<engine::RectTransform>();
    ASSERT_TRUE(engine::UITemplate::Load("BoosterContents", root).Ok());
    Step(10);
    auto* view = root->GetComponentInChildren<BoosterContentsCtrl>();
    ASSERT_NE(view, nullptr);
    UnitsStatsComponentCtrl* stats = view->BoostersStatsComponent;
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->type, StatsType::BOOSTERS);
    // One below the top, so the panel must offer level 10 at that level's cost.
    store->SetBoosterLevel(106, 9);
    stats->SelectItem(106);
    EXPECT_TRUE(Shown(stats->ActionButtonPanel));
    EXPECT_EQ(Text(stats->ActionLabel), "UPGRADE");
    EXPECT_EQ(Text(stats->CostText), std::to_string(items->GetBooster2xProductionLevelItem(10)->cost.cost));
    store->SetBoosterLevel(106, 10);
    // The store was changed directly and not through the button, so the panel is told to read it
    // again. At level 10 there is nothing left to buy and the action panel goes away.
    stats->Refresh();
    EXPECT_FALSE(Shown(stats->ActionButtonPanel));
}

}  // namespace
