/*
 * Checks how payments, income, fuel refills, boosters, hiring and upgrades change the player's
 * stored amounts, running the real game manager against a fixture's store and recording UI. A
 * typical test sets an exact balance, calls one manager method, then compares the balance, the
 * flags and what the UI recorded. Prices and rates mostly come from the item data, so the expected
 * values follow that data. Timed behaviour is driven by stepping frames, 60 to the second by
 * default, while fuel also depends on a separate store clock that the test moves by hand. Tests
 * that load a mission unload it at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "BattleFixture.h"
#include "engine/log/Log.h"
#include "ui/windows/MainMenuWindowCtrl.h"

namespace {

using battletest::BattleTest;
using battletest::Edit;

// Adds a returning player to the battle fixture, plus a pair of helpers that write and read a
// balance by its cost type, so that one table of cases can cover several currencies.
class EconomyTest : public BattleTest {
protected:
    // gtest calls just the most derived SetUp, so the base version has to be called by hand, and
    // first, before the player is set up on top of it.
    void SetUp() override {
        BattleTest::SetUp();
        InitReturningPlayer();
    }

    // Coins, fuel and cash live in the store, courage and rage in the manager. A type outside the
    // list is ignored, which lets the table in the payment test carry type 155 without a special
    // case.
    void SetAmount(int type, int amount) {
        switch (type) {
            case 148:
                store->SetCoinCount(amount);
                break;
            case 151:
                manager->SetCurrentCouragePoints(amount);
                break;
            case 152:
                manager->SetCurrentRagePoints(amount);
                break;
            case 257:
                store->SetFuelCount(amount);
                break;
            case 272:
                store->SetCashCount(amount);
                break;
            default:
                break;
        }
    }

    // Reads coins, fuel and cash back through Utils instead of the store they were written to, so
    // a check also covers that path. Unlisted types read as 0, matching the 0 that the type 155
    // case starts with.
    int Amount(int type) const {
        switch (type) {
            case 148:
                return Utils::GetCoinCount();
            case 151:
                return manager->GetCurrentCouragePoints();
            case 152:
                return manager->GetCurrentRagePoints();
            case 257:
                return Utils::GetFuelCount();
            case 272:
                return Utils::GetCashCount();
            default:
                return 0;
        }
    }

    using RecordingHudPtr = battletest::RecordingHud*;

    // A battle with the HUD open.
    RecordingHudPtr StartBattle(int mission) {
        // The order matters: the HUD is created after the campaign is loaded but before
        // OnMissionLoaded, so it already exists when the mission starts. The caller is left to
        // unload the mission.
        manager->LoadCampaign(mission);
        auto* hud = engine::GameObject::Create("Hud")->AddComponent<battletest::RecordingHud>();
        manager->OnMissionLoaded();
        return hud;
    }
};

// Runs IsCostAvailable and then UseCost on the same balance. The query comes first because a
// successful payment would change the amount it judges.
TEST_F(EconomyTest, PaymentsOverEveryCostType) {
    engine::GameObject* panel = engine::GameObject::Create("LowCoinPanel");
    panel->SetActive(false);
    ui->LowCoinPanel = panel;
    struct Case {
        const char* name;
        int type;
        int have;
        int cost;
        bool paid;
        const char* message;  // the 2-s message window, or "" for none
        bool lowCoinPanel;
    };
    // Each currency is tried with a balance equal to the cost and with one unit less, which pins
    // the comparison at "at least". The negative costs must be refused, since paying -5 from 10
    // would otherwise raise the balance to 15.
    const std::vector<Case> cases = {
        {"coins exactly enough", 148, 100, 100, true, "", false},
        {"coins short", 148, 99, 100, false, "", true},
        {"courage exactly enough", 151, 50, 50, true, "", false},
        {"courage short", 151, 49, 50, false, "", false},
        {"rage exactly enough", 152, 2, 2, true, "", false},
        {"rage short", 152, 1, 2, false, "", false},
        {"fuel exactly enough", 257, 3, 3, true, "", false},
        {"fuel short", 257, 2, 3, false, "No Fuel!", false},
        {"cash exactly enough", 272, 20, 20, true, "", false},
        {"cash short", 272, 19, 20, false, "No Cash!", false},
        {"experience is no currency", 155, 0, 1, false, "", false},
        {"negative coins", 148, 10, -5, false, "", false},
        {"negative courage", 151, 10, -5, false, "", false},
        {"negative rage", 152, 10, -5, false, "", false},
        {"negative fuel", 257, 10, -5, false, "", false},
        {"negative cash", 272, 10, -5, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAmount(c.type, c.have);
        // The panel, the messages and the expense total outlive a case, so they are reset here;
        // otherwise a panel opened by "coins short" would still be showing in the next case.
        panel->SetActive(false);
        ui->messages.clear();
        SceneControllerBuilder(manager).TotalExpense(0);
        // The sign test is needed because 10 >= -5 holds, so a negative cost would count as
        // affordable on the balance alone.
        const bool enough = c.cost >= 0 && c.have >= c.cost;
        // Affordability never offers fuel, and it refuses what it would refuse to pay.
        const bool known = c.type == 148 || c.type == 151 || c.type == 152 || c.type == 272;
        EXPECT_EQ(manager->IsCostAvailable(c.type, c.cost), known && enough);

        EXPECT_EQ(manager->UseCost(c.type, c.cost), c.paid);
        // A refused payment must leave the balance whole: 99 coins against a cost of 100 stay 99,
        // with no partial deduction.
        EXPECT_EQ(Amount(c.type), c.paid ? c.have - c.cost : c.have);
        // Only courage spending counts towards the battle's total expense; paid coins, rage, fuel
        // and cash leave it at 0.
        EXPECT_EQ(manager->War().totalExpense, c.paid && c.type == 151 ? c.cost : 0);
        EXPECT_EQ(panel->ActiveSelf(), c.lowCoinPanel);
        // This branch also covers "coins short", which opens the panel instead of a message, and
        // short courage or rage, which fail without either.
        if (*c.message == '\0') {
            EXPECT_TRUE(ui->messages.empty());
        } else {
            // A fatal assertion, because the lines below index the first message. It ends the
            // whole test, so later cases would not run.
            ASSERT_EQ(ui->messages.size(), 1u);
            EXPECT_EQ(ui->messages[0].first, c.message);
            EXPECT_FLOAT_EQ(ui->messages[0].second, 2.0f);
        }
    }
    // Fuel at its maximum is never affordable either, and paying it starts the refill.
    store->SetFuelCount(30);
    // Lets the manager see the full tank first, so that the refill flag is known to be off before
    // the payment that should switch it on.
    manager->CheckFuel();
    EXPECT_FALSE(manager->IsCostAvailable(257, 1));
    EXPECT_FALSE(manager->Economy().fuelRefilling);
    EXPECT_TRUE(manager->UseCost(257, 1));
    EXPECT_TRUE(manager->Economy().fuelRefilling);
}

// Calls the income step directly to pin its arithmetic, then checks in a battle when it runs.
TEST_F(EconomyTest, CourageIncomeDoublesWithTheBoosterAndStopsAtTheCap) {
    const Data::ResourceItemData* courage = items->GetResourceItem(151);
    ASSERT_NE(courage, nullptr);
    const int rate = courage->productionRate;
    const int max = courage->max;
    // The cap cases rely on a positive rate: from max - 1 even the smallest payment has to reach
    // max.
    ASSERT_GT(rate, 0);
    struct Case {
        int start;
        bool booster;
        int expected;
    };
    // From max - rate the boosted payment would land on max + rate, so it must be cut back to max.
    // The -50 case expects 0 and not rate, so the negative start is not lifted to zero before the
    // payment is added; this fits only a rate of at most 50.
    const std::vector<Case> cases = {
        {100, false, 100 + rate}, {100, true, 100 + 2 * rate}, {max - 1, false, max},
        {max, true, max},         {max - rate, true, max},     {-50, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.booster ? " boosted" : ""));
        manager->SetCurrentCouragePoints(c.start);
        SceneControllerBuilder(manager).Production2X(c.booster);
        int events = 0;
        // Subscribed after the starting amount is set, so that the count covers the refill alone.
        // One refill raises the event twice, even when the amount is already at the cap.
        manager->OnChangeCouragePointsCountEvent.Add([&events] { ++events; });
        manager->_RefillMoney();
        EXPECT_EQ(manager->GetCurrentCouragePoints(), c.expected);
        EXPECT_EQ(events, 2);
        // The handler holds a reference to this iteration's local counter, so it must be removed
        // before that counter goes out of scope.
        manager->OnChangeCouragePointsCountEvent.Clear();
    }
    // The last case left the booster flag as the table set it; the battle below expects single
    // payments.
    SceneControllerBuilder(manager).Production2X(false);

    // In a battle: the first payment comes at the start, then one per production time.
    manager->LoadCampaign(3);
    EXPECT_EQ(manager->GetCurrentCouragePoints(), 50);
    manager->OnMissionLoaded();
    Step(1);
    EXPECT_EQ(manager->GetCurrentCouragePoints(), 50 + rate);
    // Turns the production time into frames and adds one, so the payment is due even if the cast
    // dropped a fraction. A time of 5 s would give 301 frames.
    Step(static_cast<int>(courage->productionTime * 60.0f) + 1);
    EXPECT_EQ(manager->GetCurrentCouragePoints(), 50 + 2 * rate);
    manager->UnloadMission();
    const int after = manager->GetCurrentCouragePoints();
    // Ten seconds of frames after unloading must bring no income, which shows that the repeating
    // payment ended with the mission.
    Step(600);
    EXPECT_EQ(manager->GetCurrentCouragePoints(), after);
}

// Kills the same unit type on both sides, so the side is what decides whether rage is paid.
TEST_F(EconomyTest, RageFromKilledEnemiesOnly) {
    manager->LoadCampaign(3);
    const Data::SceneItemData* soldier = items->GetSceneItemById(56);
    // The gain is read from the first entry, so the record must hold exactly one, and it must be
    // rage.
    ASSERT_EQ(soldier->gainResources.size(), 1u);
    ASSERT_EQ(soldier->gainResources[0].itemId, 152);
    const int gain = soldier->gainResourceCounts[0];
    const int rage = manager->GetCurrentRagePoints();
    // The third argument puts the unit on the enemy side; the own unit below passes false and must
    // leave the rage as it was.
    SceneItemBaseCtrl* enemy = manager->AddSceneItem(56, "", true, Path()->EndPoint->transform.Position());
    enemy->Kill();
    EXPECT_EQ(manager->GetCurrentRagePoints(), rage + gain);
    SceneItemBaseCtrl* own = manager->AddSceneItem(56, "", false, Path()->StartPoint->transform.Position());
    own->Kill();
    EXPECT_EQ(manager->GetCurrentRagePoints(), rage + gain);
    // Rage stops at its cap.
    manager->SetCurrentRagePoints(items->GetResourceItem(152)->max);
    manager->AddSceneItem(56, "", true, Path()->EndPoint->transform.Position())->Kill();
    EXPECT_EQ(manager->GetCurrentRagePoints(), items->GetResourceItem(152)->max);
    manager->UnloadMission();
}

// Follows one tank through offline catch-up, a timed unit, a full stop and a restart by payment.
TEST_F(EconomyTest, FuelRefillsByWholeProductionTimes) {
    // Edit gives write access to the shared item record, so the test can fix round numbers: 600 s
    // per unit and a maximum of 30.
    Data::ResourceItemData& fuel = Edit(items->GetResourceItem(257));
    fuel.productionTime = 600.0f;
    fuel.max = 30;
    // Created before the fuel changes, so that the amount it shows can be compared with the store
    // afterwards.
    auto* menu = engine::GameObject::Create("Menu")->AddComponent<MainMenuWindowCtrl>();
    int fuelEvents = 0;
    ui->OnChangeFuelCountEvent.Add([&fuelEvents] { ++fuelEvents; });

    store->SetFuelCount(10);
    // Puts the start of production 1500 s in the past. That is two whole periods of 600 s with 300
    // s over, so CheckFuel raises 10 to 12 and keeps the 300 s.
    store->StartFuelProduction(1500);
    fuelEvents = 0;
    manager->CheckFuel();
    EXPECT_EQ(Utils::GetFuelCount(), 12);
    EXPECT_EQ(store->GetFuelProductionTime(), 300);  // 300 s already made towards the next unit
    EXPECT_TRUE(manager->Economy().fuelRefilling);
    EXPECT_EQ(menu->shownFuel, 12);
    EXPECT_GE(fuelEvents, 1);

    // The next check comes 300 s later and brings the next unit.
    StoreClock::SetNowForTests(StoreClock::NowLocal() + 299);
    Step(2, 149.5f);
    EXPECT_EQ(Utils::GetFuelCount(), 12);
    StoreClock::SetNowForTests(StoreClock::NowLocal() + 1);
    // The engine timer now passes 300 s and the store clock shows a full 600 s of production, so
    // one unit is added and refilling goes on.
    Step(2, 1.0f);
    EXPECT_EQ(Utils::GetFuelCount(), 13);
    EXPECT_TRUE(manager->Economy().fuelRefilling);

    // A full tank: no production, no timer; paying fuel starts production from zero.
    store->SetFuelCount(30);
    manager->CheckFuel();
    EXPECT_FALSE(manager->Economy().fuelRefilling);
    // Compares the timer count around a repeated check, as a second CheckFuel on a full tank must
    // not leave a timer behind.
    const int timers = engine::Timers::ActiveCount();
    manager->CheckFuel();
    EXPECT_EQ(engine::Timers::ActiveCount(), timers);
    ASSERT_TRUE(manager->UseCost(257, 1));
    // Time spent with a full tank does not count towards the next unit; the period starts with the
    // payment that takes fuel from 30 to 29.
    EXPECT_EQ(store->GetFuelProductionTime(), 0);
    EXPECT_TRUE(manager->Economy().fuelRefilling);
    // A second payment while refilling keeps the production's start.
    StoreClock::SetNowForTests(StoreClock::NowLocal() + 100);
    ASSERT_TRUE(manager->UseCost(257, 1));
    EXPECT_EQ(store->GetFuelProductionTime(), 100);
    EXPECT_EQ(Utils::GetFuelCount(), 28);
}

// Whole units are counted by dividing time into periods, which has no meaning for a zero or
// negative period. Such data must give a warning and no fuel, even with 1500 s waiting.
TEST_F(EconomyTest, FuelProductionBelowOneSecondProducesNothing) {
    Data::ResourceItemData& fuel = Edit(items->GetResourceItem(257));
    for (float period : {0.0f, 0.5f, -3.0f}) {
        SCOPED_TRACE(period);
        fuel.productionTime = period;
        store->SetFuelCount(10);
        store->StartFuelProduction(1500);
        // Created anew for each period, so the count of one warning belongs to this period alone.
        engine::LogCapture log;
        manager->CheckFuel();
        EXPECT_EQ(Utils::GetFuelCount(), 10);
        EXPECT_FALSE(manager->Economy().fuelRefilling);
        EXPECT_EQ(log.Warnings(), 1);
    }
}

// Follows booster 711 from an empty stock through one use to its expiry, with the callback and the
// HUD refreshes counted along the way.
TEST_F(EconomyTest, BoostersUseTheStoreCountAndEndWithTheirTimer) {
    RecordingHudPtr hud = StartBattle(3);
    // None stored: the red top-priority log line and nothing else.
    store->AddBoosterCount(711, -Utils::GetBoosterCount(711));
    int succeeded = 0;
    EXPECT_FALSE(manager->DropBoosterPacks(711, [&succeeded] { ++succeeded; }));
    ASSERT_EQ(ui->logs.size(), 1u);
    EXPECT_EQ(ui->logs[0].text, "No Items remaining !");
    EXPECT_EQ(ui->logs[0].color, (UIController::LogColor{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(ui->logs[0].topPriority);
    EXPECT_FALSE(manager->Boosters().isTimeFillerBoosterActive);
    EXPECT_EQ(succeeded, 0);

    store->AddBoosterCount(711, 2);
    // Zeroed so that later totals read directly: one refresh when the booster is used and a second
    // when it ends.
    hud->boosterRefreshes = 0;
    EXPECT_TRUE(manager->DropBoosterPacks(711, [&succeeded] { ++succeeded; }));
    EXPECT_EQ(Utils::GetBoosterCount(711), 1);
    EXPECT_TRUE(manager->Boosters().isTimeFillerBoosterActive);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(hud->boosterRefreshes, 1);
    const float lasts = items->GetBoosterPackItem(711)->prepareTime;
    // Keeps the frame count below positive, as half a second is subtracted from the duration.
    ASSERT_GT(lasts, 1.0f);
    // Stops half a second before the end, then a further second crosses it. A duration of 10 s
    // would mean 570 frames, still active, and 630 frames, expired.
    Step(static_cast<int>((lasts - 0.5f) * 60.0f));
    EXPECT_TRUE(manager->Boosters().isTimeFillerBoosterActive);
    Step(60);
    EXPECT_FALSE(manager->Boosters().isTimeFillerBoosterActive);
    EXPECT_EQ(hud->boosterRefreshes, 2);
    manager->UnloadMission();
}

// The timed boosters fire from their own stored counts, as the packs do.
TEST_F(EconomyTest, TimedBoostersFireFromTheirStoredCounts) {
    StartBattle(3);
    struct Case {
        int id;
        // A function, not a stored value, because the flag is read both before and after the drop.
        // It also hides that one flag sits in the Boosters state and two on the manager itself.
        std::function<bool()> active;
    };
    const Case cases[] = {
        {106, [&] { return manager->Boosters().isProduction2XBoosterPackActive; }},
        {107, [&] { return manager->isShieldBoosterPackActive; }},
        {108, [&] { return manager->isAttack2XBoosterPackActive; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Utils::GetBoosterCount(c.id), 0) << "a new player has none";
        // With nothing stored the drop must fail and leave the flag off. One added pack then makes
        // the same call succeed and is used up by it.
        EXPECT_FALSE(manager->DropBoosterPacks(c.id));
        EXPECT_FALSE(c.active());
        store->AddBoosterCount(c.id, 1);
        EXPECT_TRUE(manager->DropBoosterPacks(c.id));
        EXPECT_TRUE(c.active());
        EXPECT_EQ(Utils::GetBoosterCount(c.id), 0);
    }
    manager->UnloadMission();
}

// Places a wounded, a dead and an enemy soldier of the same type side by side, so that just the
// wounded one may gain health.
TEST_F(EconomyTest, MedicKitHealsLiveInfantryForEightSeconds) {
    StartBattle(3);
    const engine::Vector3 start = Path()->StartPoint->transform.Position();
    SceneItemBaseCtrl* wounded = manager->AddSceneItem(56, "", false, start);
    SceneItemBaseCtrl* dead = manager->AddSceneItem(56, "", false, start);
    SceneItemBaseCtrl* enemy = manager->AddSceneItem(56, "", true, Path()->EndPoint->transform.Position());
    // Read straight after spawning, before any damage, and used as the full health to which
    // healing is clamped.
    const int full = wounded->healthPoints;
    wounded->healthPoints = full - 12;
    // At 1 point any healing of the enemy would show.
    enemy->healthPoints = 1;
    dead->Kill();
    store->AddBoosterCount(651, 1);
    ASSERT_TRUE(manager->DropBoosterPacks(651));
    Step(50);  // before the first call at 1 s
    EXPECT_EQ(wounded->healthPoints, full - 12);
    // Frame 70 is past the one-second mark, and 5 points have come back: full - 12 becomes full -
    // 7. The next 60 frames have to bring at least the other 7.
    Step(20);
    EXPECT_EQ(wounded->healthPoints, full - 7);
    Step(60);
    EXPECT_EQ(wounded->healthPoints, full);  // clamped to the level's full health
    EXPECT_EQ(dead->healthPoints, 0);
    EXPECT_EQ(enemy->healthPoints, 1);
    // After 8 s the healing has stopped.
    Step(7 * 60);
    // Wounded again on purpose: a unit at full health would look the same whether healing had
    // stopped or not.
    wounded->healthPoints = 10;
    Step(120);
    EXPECT_EQ(wounded->healthPoints, 10);
    manager->UnloadMission();
}

// Repeats the random drop in a fresh battle for six seeds and checks rules that must hold
// whichever kinds are drawn.
TEST_F(EconomyTest, ReinforcementDropsAtMostFourFreeBunchesTwoOfAKind) {
    const std::set<int> excluded = {697, 695, 696, 251};
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        StartBattle(3);
        // Seeded after the battle has started, so random draws made while loading do not shift the
        // sequence used by the drop.
        engine::Random::Seed(seed);
        store->AddBoosterCount(649, 1);
        const int courage = manager->GetCurrentCouragePoints();
        ASSERT_TRUE(manager->DropBoosterPacks(649));
        // The dropped units must not be charged to the player's courage.
        EXPECT_EQ(manager->GetCurrentCouragePoints(), courage);
        std::map<int, int> bunchesOfKind;
        std::map<int, int> kindOfBunch;
        // Maps each live bunch to its unit kind. Units of one bunch write the same key, so the
        // map's size counts bunches, not soldiers; a bunchId of -1 marks a unit outside any bunch.
        for (SceneItemBaseCtrl* unit : manager->userUnitsPooler.pooledItems)
            if (unit->IsLive() && unit->bunchId != -1) kindOfBunch[unit->bunchId] = unit->itemData->itemId;
        EXPECT_EQ(kindOfBunch.size(), 4u);  // the shipped roster has enough kinds
        for (const auto& [bunch, kind] : kindOfBunch) {
            EXPECT_EQ(excluded.count(kind), 0u) << kind;
            // Kind 264 is counted as 57, so the two share one limit of two bunches: two of 57 plus
            // one of 264 would reach 3 and fail.
            EXPECT_LE(++bunchesOfKind[kind == 264 ? 57 : kind], 2) << kind;
        }
        manager->UnloadMission();
    }
}

// The strikes appear as user units of type 648, so their number and place can be read from the
// unit list.
TEST_F(EconomyTest, ArtillerySupportStrikesTheEnemyFrontTwice) {
    StartBattle(3);
    // Taken before the drop, as this is the position the first strike has to match.
    const float front = manager->GetFrontUnitPosition(true);
    const float ground = Stage()->GroundLevel->transform.Position().y;
    store->AddBoosterCount(650, 1);
    ASSERT_TRUE(manager->DropBoosterPacks(650));
    std::vector<SceneItemBaseCtrl*> strikes = manager->GetUserUnits(648);
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_FLOAT_EQ(strikes[0]->GetPositionX(), front);
    EXPECT_FLOAT_EQ(strikes[0]->GetPosition().y, ground);
    // Just over one second later the second strike has joined the first in the list, one unit
    // further right.
    Step(61);
    strikes = manager->GetUserUnits(648);
    ASSERT_EQ(strikes.size(), 2u);
    EXPECT_FLOAT_EQ(strikes[1]->GetPositionX(), front + 1.0f);
    manager->UnloadMission();
}

// Checks that the requested position is corrected: x is kept at least 0.5 right of the start and y
// is replaced by the path's height.
TEST_F(EconomyTest, MoneyBonusItemStaysRightOfTheStart) {
    manager->LoadCampaign(3);
    const engine::Vector3 start = Path()->StartPoint->transform.Position();
    int killed = 0;
    // Asked for at 0.1 from the start, it is moved to 0.5, and its height of 5 is dropped. The
    // item at 4.0 below is far enough out to keep its x.
    SceneItemBaseCtrl* near =
        manager->CreateMoneyBonusItem({start.x + 0.1f, 5.0f, 0.0f}, [&killed] { ++killed; });
    ASSERT_NE(near, nullptr);
    EXPECT_FLOAT_EQ(near->GetPositionX(), start.x + 0.5f);
    EXPECT_FLOAT_EQ(near->GetPosition().y, start.y);
    SceneItemBaseCtrl* far = manager->CreateMoneyBonusItem({start.x + 4.0f, 1.0f, 0.0f}, {});
    EXPECT_FLOAT_EQ(far->GetPositionX(), start.x + 4.0f);
    EXPECT_FALSE(far->isEnemy);
    near->Kill();
    EXPECT_EQ(killed, 1);
    manager->UnloadMission();
}

// Tries the hire one coin short and then with the exact price, so both the refusal and the
// complete payment are seen.
TEST_F(EconomyTest, HiringPaysMarksAndFunnelsTheRewards) {
    const Data::SceneItemData* officer = items->GetSceneItemById(57);
    ASSERT_TRUE(officer->hireCost.has_value());
    ASSERT_EQ(officer->hireCost->costType, 148);
    const int price = officer->hireCost->cost;
    // Clears the hired mark first, so the mark found later can only come from the manager's
    // HireTroop.
    store->HireTroop(57, false);
    store->SetCoinCount(price - 1);
    EXPECT_FALSE(manager->HireTroop(57));
    EXPECT_FALSE(store->IsTroopHired(57));
    EXPECT_EQ(ui->collectWindows, 0);

    store->SetCoinCount(price);
    EXPECT_TRUE(manager->HireTroop(57));
    EXPECT_TRUE(store->IsTroopHired(57));
    EXPECT_EQ(Utils::GetCoinCount(), 0);
    ASSERT_TRUE(manager->Economy().earnedRewards.has_value());
    // Compares the whole map, so a missing, extra or altered reward fails the test.
    EXPECT_EQ(*manager->Economy().earnedRewards,
              (SceneController::RewardMap(officer->hireRewards.begin(), officer->hireRewards.end())));
    EXPECT_EQ(ui->collectWindows, 1);
    // A unit that cannot be hired is refused.
    EXPECT_FALSE(manager->HireTroop(56));
}

// Runs units and boosters through one table, since both follow the same pattern: price of the next
// level, payment, level plus one, sound.
TEST_F(EconomyTest, UnitAndBoosterUpgrades) {
    const int levels = static_cast<int>(items->GetUnitLevels().size());
    ASSERT_GT(levels, 1);
    struct Case {
        const char* name;
        bool booster;
        int itemId;
        int storedLevel;
        int coins;
        bool upgraded;
    };
    // Prices are kept with the level being reached: going from 0 to 1 costs what record 1 says,
    // and 9 to 10 what record 10 says.
    const int unitPrice = items->GetUnitLevelItem(1)->cost.cost;
    const int productionPrice = items->GetBooster2xProductionLevelItem(1)->cost.cost;
    const int attackPrice10 = items->GetBooster2XAttackLevelItem(10)->cost.cost;
    // The paying cases hold exactly the price, so success leaves 0 coins. The refusals that are
    // not about money hold 1000000, so a lack of coins cannot be the cause.
    const std::vector<Case> cases = {
        {"unit level 0 to 1", false, 56, 0, unitPrice, true},
        {"unit short of coins", false, 56, 0, unitPrice - 1, false},
        {"unit at the last level", false, 56, levels, 1000000, false},
        {"unit with a stored level that has no record", false, 56, -3, 1000000, false},
        {"production booster 0 to 1", true, 106, 0, productionPrice, true},
        {"attack booster 9 to 10", true, 108, 9, attackPrice10, true},
        {"shield booster at 10", true, 107, 10, 1000000, false},
        {"booster without a level table", true, 649, 0, 1000000, false},
        {"booster with a stored level that has no record", true, 106, -5, 1000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.booster) {
            store->SetBoosterLevel(c.itemId, c.storedLevel);
        } else {
            store->SetItemLevel(c.itemId, c.storedLevel);
        }
        store->SetCoinCount(c.coins);
        // Drops rewards left by an earlier case, so what is found below was handed over by this
        // upgrade.
        manager->ClearEarnedRewards();
        // The window counter runs on across cases, so the check compares against its value before
        // the call.
        const int windows = ui->collectWindows;
        sound->played.clear();
        const bool result = c.booster ? manager->UpgradeBooster(c.itemId) : manager->UpgradeItem(c.itemId);
        EXPECT_EQ(result, c.upgraded);
        const int level = c.booster ? store->GetBoosterLevel(c.itemId) : store->GetItemLevel(c.itemId);
        EXPECT_EQ(level, c.upgraded ? c.storedLevel + 1 : c.storedLevel);
        EXPECT_EQ(Utils::GetCoinCount(), c.upgraded ? 0 : c.coins);
        EXPECT_EQ(sound->played,
                  c.upgraded ? std::vector<std::string>{"upgrade"} : std::vector<std::string>{});
        // A unit upgrade hands over its level's rewards; a booster upgrade has none.
        const bool funnelled = c.upgraded && !c.booster;
        EXPECT_EQ(ui->collectWindows, windows + (funnelled ? 1 : 0));
        if (funnelled) {
            ASSERT_TRUE(manager->Economy().earnedRewards.has_value());
            EXPECT_EQ(battletest::PendingCount(manager->Economy().earnedRewards, 155),
                      items->GetUnitLevelItem(1)->rewards.Get(155, -1));
        }
    }
}

// Rewrites the mission's rewards for each case and reads the price back, covering small amounts
// and a missing coin reward.
TEST_F(EconomyTest, SlotPriceIsAFifthOfTheMissionCoinsAndNeverFree) {
    Data::MissionItemData& mission = Edit(items->GetMissionItem(3));
    struct Case {
        int coins;  // -1: no coin reward
        int price;
    };
    // 47 coins give 9 from 9.4, and 4 coins would give less than one, so the price is held at 1. A
    // coin reward of 0 also costs 1, while no coin entry at all gives a fixed 5.
    for (const Case& c : std::vector<Case>{{47, 9}, {100, 20}, {5, 1}, {4, 1}, {0, 1}, {-1, 5}}) {
        SCOPED_TRACE(c.coins);
        mission.rewards.clear();
        // This other reward stays in each case and must not affect the price; a fifth of 30 would
        // be 6, not the 5 expected without coins.
        mission.rewards.Add(155, 30);
        if (c.coins >= 0) mission.rewards.Add(148, c.coins);
        const Data::CostData cost = manager->GetSlotPurchaseCost(3);
        EXPECT_EQ(cost.costType, 148);
        EXPECT_EQ(cost.cost, c.price);
    }
}

}  // namespace
