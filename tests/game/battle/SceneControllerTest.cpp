/*
 * Follows battles of the three kinds, campaign, custom and boss, from loading through start and
 * result to unloading, and checks what they leave behind. The usual order is player start, load,
 * OnMissionLoaded, Victory or Defeated, then UnloadMission. Live units, timers and routines are
 * counted before loading and compared after unloading. Other tests cover id numbering,
 * backgrounds, stored progress, timed battle work, boosters and pending rewards, which outlive the
 * battle until a collection window credits them.
 */
#include "battle/SceneController.h"

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/BattleWork.h"
#include "data/Config.h"
#include "engine/routine/Routine.h"
#include "presentation/SceneItemRenderHelperCtrl.h"
#include "presentation/SceneItemSpriteCtrl.h"
#include "presentation/StageItemBgPrefabCtrl.h"
#include "services/AdController.h"

namespace {

using battletest::BattleTest;
using Data::LocationType;
using Data::MissionType;

// Counts the requests for an interstitial instead of showing one.
struct CountingAds : AdController {
    int interstitials = 0;
    void ShowInterstial() override { ++interstitials; }
};

class SceneControllerTest : public BattleTest {
protected:
    // Everything a battle may leave behind.
    struct Leftovers {
        int units, timers, routines;
        // Compares the three counts together, so one EXPECT_EQ covers the whole struct.
        bool operator==(const Leftovers&) const = default;
    };
    Leftovers Count() const {
        return {LiveUnits(), engine::Timers::ActiveCount(), engine::Routines::RunningCount()};
    }

    // Expects a count taken before the mission was loaded. It unloads the mission itself, so
    // callers must not do so first.
    void ExpectCleanAfterUnload(const Leftovers& before) {
        manager->UnloadMission();
        // Two frames give removals that wait for the end of a frame time to finish.
        Step(2);
        EXPECT_EQ(Count(), before);
        EXPECT_EQ(manager->stage, nullptr);
        EXPECT_FALSE(manager->warStarted);
        // The manager may keep pointing at a background it has hidden, so either no background or
        // an inactive one is accepted.
        EXPECT_EQ(manager->GetActivatedStageItemBg() == nullptr ||
                      !manager->GetActivatedStageItemBg()->GetGameObject()->ActiveSelf(),
                  true);
        // Further frames bring nothing back.
        Step(600);
        EXPECT_EQ(Count(), before);
    }
};

// Init is called without InitReturningPlayer, which makes this a new player. Such a player goes
// straight into mission 1 without seeing the menu.
TEST_F(SceneControllerTest, InitStartsMissionOneForANewPlayerAndTheMenuOtherwise) {
    manager->Init();
    if (__Config::IsDevelopment()) {
        // Every tutorial counts as played there, so even a new player starts on the menu.
        EXPECT_EQ(ui->mainMenuOpened, 1);
        EXPECT_EQ(manager->stage, nullptr);
        return;
    }
    EXPECT_EQ(ui->mainMenuOpened, 0);
    EXPECT_EQ(manager->currentMission, 1);
    EXPECT_EQ(ui->loadingWindows, std::vector<int>{1});
    ASSERT_NE(manager->stage, nullptr);
    manager->UnloadMission();

    engine::Runtime::Reset();
    // The framework calls SetUp once per test, so after the runtime reset it is called by hand to
    // build the scene again and renew the fixture's pointers.
    SetUp();  // a fresh scene for a returning player
    InitReturningPlayer();
    EXPECT_EQ(ui->mainMenuOpened, 1);
    EXPECT_EQ(manager->stage, nullptr);
    // -1 means that no mission has been chosen.
    EXPECT_EQ(manager->currentMission, -1);
}

// Bunches and units draw from one counter, the bunch first. A squad of four takes 100000 for the
// bunch and 100001 to 100004 for its units, so the next bunch gets 100005.
TEST_F(SceneControllerTest, IdsStartAt100000AndBunchesShareTheCounter) {
    InitReturningPlayer();
    EXPECT_EQ(manager->Drops().instanceIdCounter, 100000);
    manager->LoadCampaign(1);
    manager->DropBunchUnit(56, "", true);
    std::vector<SceneItemBaseCtrl*> squad = manager->GetUserUnits(56);
    ASSERT_EQ(squad.size(), 4u);
    for (std::size_t i = 0; i < squad.size(); ++i) {
        EXPECT_EQ(squad[i]->bunchId, 100000);
        EXPECT_EQ(squad[i]->instanceId, std::to_string(100001 + i));
    }
    // An officer bunch: three officers and a grenadier, one bunch id after the squad's ids.
    manager->DropBunchUnit(57, "", true);
    EXPECT_EQ(manager->GetUserUnitCount(57), 3);
    ASSERT_EQ(manager->GetUserUnitCount(264), 1);
    EXPECT_EQ(manager->GetUserUnits(57)[0]->bunchId, 100005);
    // The bunch mixes units 57 and 264, yet the lookup must answer with 57, the unit it was
    // dropped as.
    EXPECT_EQ(manager->GetItemIdFromBunchId(100005), 57);
}

// Plays mission 1 from loading to the collection of its rewards and checks the state after each
// stage.
TEST_F(SceneControllerTest, CampaignMissionLoadsStartsEndsAndUnloads) {
    InitReturningPlayer();
    // Counted after the player's start, so whatever that start leaves running is not blamed on the
    // battle.
    const Leftovers before = Count();
    manager->LoadCampaign(1);
    ASSERT_NE(Stage(), nullptr);
    EXPECT_TRUE(manager->warStarted);
    EXPECT_EQ(manager->GetCurrentCouragePoints(), 50);
    EXPECT_EQ(manager->GetCurrentRagePoints(), 2);
    // Line 1 of the shipped layout: two trenches.
    EXPECT_EQ(Path()->BuiltTrenchCount(), 2);
    // With trenches 0 and 1, the value 2 lies one past the last index, as no enemy stands in a
    // trench yet. It drops to 1 once the template's enemy is in trench 1.
    EXPECT_EQ(Stage()->occuppiedTrenchEnemy, 2);
    ASSERT_NE(manager->GetActivatedStageItemBg(), nullptr);
    EXPECT_EQ(manager->GetActivatedStageItemBg()->GetGameObject()->name, "BG_1");
    EXPECT_EQ(engine::Prefs::GetInt("last_played_location_type", -1), 0);

    manager->OnMissionLoaded();
    EXPECT_EQ(ui->hudOpened, 1);
    EXPECT_NE(std::find(sound->played.begin(), sound->played.end(), "war_horn"), sound->played.end());
    // The template keeps one enemy in trench 1.
    EXPECT_EQ(Stage()->GetUnitsCountEnemy(1), 1);
    EXPECT_EQ(Stage()->occuppiedTrenchEnemy, 1);

    manager->DropBunchUnit(56, "", true);
    // 120 frames are two seconds of income on top of the 50 points at the start.
    Step(120);
    // Courage income runs: the first payment at once, then every production time.
    EXPECT_GT(manager->GetCurrentCouragePoints(), 50);

    manager->Victory();
    EXPECT_EQ(ui->results, std::vector<bool>{true});
    EXPECT_EQ(manager->GetCurrentLocationWins(), 1);
    ASSERT_TRUE(manager->Economy().earnedRewards.has_value());
    // The victory only puts the reward on the pending map. The collection window comes later, with
    // the unloading.
    EXPECT_GT(battletest::PendingCount(manager->Economy().earnedRewards, 148), 0);
    ExpectCleanAfterUnload(before);
    EXPECT_EQ(ui->collectWindows, 1);  // the won rewards are handed over
}

TEST_F(SceneControllerTest, CustomBattleLoadsStartsEndsAndUnloads) {
    InitReturningPlayer();
    const Leftovers before = Count();
    // A fixed seed makes the random choices in this battle the same in each run.
    engine::Random::Seed(5);
    manager->LoadCustomCampaign(Data::Difficulty::HARD, Data::MapLength::LONG, Data::AISetting::AGGRESSIVE, 3,
                                {56}, true, true, 120, "", "");
    ASSERT_NE(Stage(), nullptr);
    EXPECT_EQ(manager->Mission().currentMissionType, MissionType::CUSTOM);
    EXPECT_EQ(manager->currentMission, 692);
    EXPECT_EQ(manager->Mission().moraleUser, 120);
    EXPECT_EQ(Path()->BuiltTrenchCount(), 3);
    // The camera's right limit lies 3.5 before x = 60, so at 56.5.
    EXPECT_FLOAT_EQ(Stage()->CameraClampRight->transform.Position().x, 60.0f - 3.5f);
    EXPECT_EQ(manager->GetActivatedStageItemBg()->GetGameObject()->name, "BG_2");
    // Bunkers stand on the enemy's side and wire on the player's, as pooled units.
    EXPECT_EQ(manager->GetEnemyUnitCount(75), static_cast<int>(Path()->Bunkers.size()));
    EXPECT_EQ(manager->GetUserUnitCount(643), static_cast<int>(Path()->Wires.size()));
    EXPECT_EQ(Stage()->trenchItems.size(), 3u);
    // Each draws itself with its own sheet, the bunker turned towards the player.
    ASSERT_FALSE(Path()->Bunkers.empty());
    ASSERT_FALSE(Path()->Wires.empty());
    for (bool isEnemy : {false, true}) {
        for (const SceneItemBaseCtrl* unit :
             (isEnemy ? manager->enemyUnitsPooler : manager->userUnitsPooler).pooledItems) {
            if (!unit->IsLive()) continue;
            const int id = unit->itemData->itemId;
            // The battle has not started, so only bunkers (75) and wire (643) may be alive in
            // either pool.
            ASSERT_TRUE(id == 75 || id == 643) << id;
            const SceneItemSpriteCtrl* sheet = SceneItemRenderHelperCtrl::Of(unit)->spriteInstance;
            ASSERT_NE(sheet, nullptr) << id;
            EXPECT_NE(sheet->GetGameObject()->name.find(id == 75 ? "Sprite_Bunker" : "Sprite_BarbedWire"),
                      std::string::npos)
                << sheet->GetGameObject()->name;
            EXPECT_FLOAT_EQ(unit->GetTransform().localScale.x, isEnemy ? -1.0f : 1.0f) << id;
        }
    }

    manager->OnMissionLoaded();
    manager->DropBunchUnit(56, "", true);
    Step(60);
    manager->Defeated();
    EXPECT_EQ(ui->results, std::vector<bool>{false});
    // The earlier count also fits here, as the bunkers and wires are pooled units and must be
    // returned with the rest.
    ExpectCleanAfterUnload(before);

    // A restart keeps the stored settings.
    manager->RestartCustomCampaign();
    EXPECT_EQ(manager->Mission().currentMissionType, MissionType::CUSTOM);
    EXPECT_EQ(Path()->BuiltTrenchCount(), 3);
    manager->UnloadMission();
}

// LoadBoss has to set the mission type itself, and killing the boss has to end the battle as a
// victory. Boss battles leave the campaign's win count and reward map alone.
TEST_F(SceneControllerTest, BossBattleLoadsStartsEndsAndUnloads) {
    InitReturningPlayer();
    const Leftovers before = Count();
    SceneControllerBuilder(manager).MissionType(
        MissionType::CAMPAIGN);  // as if the campaign tab was last used
    manager->LoadBoss(296);
    EXPECT_EQ(manager->Mission().currentMissionType, MissionType::BOSSES);
    ASSERT_NE(Stage(), nullptr);
    EXPECT_EQ(Stage()->GetGameObject()->name, "Stage_Boss_Ridge");
    EXPECT_EQ(Stage()->bossId, 296);
    EXPECT_EQ(Path()->BuiltTrenchCount(), 3);
    EXPECT_TRUE(manager->warStarted);

    manager->OnMissionLoaded();
    std::vector<SceneItemBaseCtrl*> bosses;
    // Regular enemies may stand beside the boss, so the flag picks it out, and exactly one is
    // expected.
    for (SceneItemBaseCtrl* unit : manager->enemyUnitsPooler.pooledItems)
        if (unit->IsLive() && unit->isBoss) bosses.push_back(unit);
    ASSERT_EQ(bosses.size(), 1u);
    EXPECT_EQ(bosses[0]->itemData->itemId, 226);
    // The boss stands 0.8 before the end of the path.
    EXPECT_FLOAT_EQ(bosses[0]->GetPositionX(), Path()->EndPoint->transform.Position().x - 0.8f);

    Step(30);
    bosses[0]->Kill();  // the boss's death wins a boss battle
    // Read without another step: the war must be over as soon as Kill returns.
    EXPECT_TRUE(manager->War().warEnded);
    EXPECT_TRUE(manager->War().warPassed);
    // Not counted as campaign wins, and no campaign reward map.
    EXPECT_EQ(Utils::GetWins(LocationType::LOCATION_1), 0);
    EXPECT_FALSE(manager->Economy().earnedRewards.has_value());
    ExpectCleanAfterUnload(before);

    // Mission type and boss id survive unloading, and the restart depends on them.
    manager->RestartMission();
    EXPECT_EQ(manager->Mission().currentMissionType, MissionType::BOSSES);
    EXPECT_EQ(Stage()->bossId, 296);
    manager->UnloadMission();
}

// The early campaign cases fit eight missions per background, with seven backgrounds in turn:
// mission 56 gives (56 - 1) / 8 = 6, the seventh, and 57 gives 7, which wraps to the first. From
// 97 another set begins: 128 gives (128 - 97) / 8 = 3, its fourth. Mission 38 ignores the prefab's
// name, mission 169 takes it, and a custom battle takes the player's selection.
TEST_F(SceneControllerTest, BackgroundRule) {
    struct Case {
        int mission;
        std::string prefab;
        bool custom;
        std::string selected;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {1, "", false, "", "BG_1"},          {8, "", false, "", "BG_1"},
        {17, "", false, "", "BG_3"},         {56, "", false, "", "BG_7"},
        {57, "", false, "", "BG_1"},         {96, "", false, "", "BG_5"},
        {97, "", false, "", "BG_GALLIP_1"},  {100, "", false, "", "BG_GALLIP_1"},
        {128, "", false, "", "BG_GALLIP_4"}, {130, "", false, "", "BG_SOMME_1"},
        {168, "", false, "", "BG_SOMME_5"},  {169, "BG_BOSS_3", false, "", "BG_BOSS_3"},
        {296, "", false, "", "BG_2"},        {692, "BG_2", true, "BG_SOMME_2", "BG_SOMME_2"},
        {692, "BG_7", true, "", "BG_2"},     {38, "BG_BOSS_2", false, "", "BG_5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneController::ChooseStageBGName(c.mission, c.prefab, c.custom, c.selected), c.expected)
            << c.mission;

    // Activation: the match is shown, the previous one hidden; no match shows nothing new.
    InitReturningPlayer();
    manager->currentMission = 17;
    manager->ActivateStageItemBG("");
    StageBackground* shown = manager->GetActivatedStageItemBg();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->GetGameObject()->ActiveSelf());
    manager->currentMission = 300;
    manager->ActivateStageItemBG("NO_SUCH_BACKGROUND");
    EXPECT_FALSE(shown->GetGameObject()->ActiveSelf());
    // The pointer still names the hidden background, so a caller that wants to know what is
    // visible must ask ActiveSelf too.
    EXPECT_EQ(manager->GetActivatedStageItemBg(), shown);
}

// The streak moves only from level 10 on: a victory adds one, a defeat sets it to 0. Wins rise
// only when the mission is the next one. A defeat is counted only there as well: with 4 wins,
// mission 5 counts, but mission 6 does not, nor does mission 5 with 9 wins.
TEST_F(SceneControllerTest, VictoryAndDefeatPreferenceEffects) {
    struct Case {
        const char* name;
        bool victory;
        int playingLevel;
        // Streak and wins are the values stored before the mission loads.
        int streak;
        int wins;
        int mission;
        int expectedStreak;
        int expectedWins;
        int expectedDefeats;  // starting from 2
    };
    const std::vector<Case> cases = {
        {"victory below level 10", true, 9, 3, 4, 5, 3, 5, 0},
        {"victory at level 10", true, 10, 3, 4, 5, 4, 5, 0},
        {"victory at a won mission", true, 12, 0, 9, 5, 1, 9, 0},
        {"defeat below level 10", false, 9, 3, 4, 5, 3, 4, 3},
        {"defeat at level 10", false, 10, 3, 4, 5, 0, 4, 3},
        {"defeat at a won mission", false, 10, 3, 9, 5, 0, 9, 2},
        {"defeat two ahead", false, 10, 3, 4, 6, 0, 4, 2},
    };
    InitReturningPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::SetInt("PlayingLevel", c.playingLevel);
        engine::Prefs::SetInt("Winingstreak", c.streak);
        engine::Prefs::SetInt("RewardDamage", 7);
        Utils::SetWins(LocationType::LOCATION_1, c.wins);
        store->SetCurrentCampaignDefeatCount(2);
        // Both unlocks start as true, so the checks below prove that they were cleared.
        SceneControllerBuilder(manager).SlotUnlocks(true, true);
        manager->LoadCampaign(c.mission);
        if (c.victory) {
            manager->Victory();
        } else {
            manager->Defeated();
        }
        EXPECT_EQ(engine::Prefs::GetInt("Winingstreak", -1), c.expectedStreak);
        // Only a victory clears this value; after a defeat the 7 is still there.
        EXPECT_EQ(engine::Prefs::GetInt("RewardDamage", -1), c.victory ? 0 : 7);
        EXPECT_EQ(Utils::GetWins(LocationType::LOCATION_1), c.expectedWins);
        EXPECT_EQ(store->GetCurrentCampaignDefeatCount(), c.expectedDefeats);
        EXPECT_FALSE(manager->War().slotUnlockedByAds);
        EXPECT_FALSE(manager->War().slotUnlockedByPurchase);
        manager->UnloadMission();
    }
}

// The first result closes the war, and later calls must change neither preferences nor ads nor
// windows.
TEST_F(SceneControllerTest, VictoryAndDefeatActOnlyWhileTheWarIsOn) {
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<CountingAds>();
    InitReturningPlayer();
    engine::Prefs::SetInt("PlayingLevel", 12);
    manager->LoadCampaign(9);  // at or above the interstitial level 8
    manager->Victory();
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_EQ(engine::Prefs::GetInt("Winingstreak", 0), 1);

    // Set to a fresh value because a victory writes 0 here, so a second one that got through would
    // show.
    engine::Prefs::SetInt("RewardDamage", 5);
    manager->Victory();
    manager->Defeated();
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_EQ(engine::Prefs::GetInt("RewardDamage", 0), 5);
    EXPECT_EQ(engine::Prefs::GetInt("Winingstreak", 0), 1);
    // Still one entry, so the defeat called after the victory opened no result window.
    EXPECT_EQ(ui->results, std::vector<bool>{true});
    EXPECT_TRUE(manager->War().warPassed);

    // Outside a battle nothing happens either.
    manager->UnloadMission();
    manager->Victory();
    manager->Defeated();
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_EQ(ui->results.size(), 1u);
}

// Adds a mark after one second of game time. It keeps only a pointer, so the routine must have
// ended or been stopped before the counter goes away.
engine::Routine MarkLater(int* marks) {
    co_await engine::WaitForSeconds(1.0f);
    ++*marks;
}

// Starts a timer, a routine, a repeating action and a booster, then ends the battle by unloading
// or by loading the next mission. None of them may run afterwards.
TEST_F(SceneControllerTest, BattleWorkEndsWithTheBattle) {
    InitReturningPlayer();
    for (bool byUnload : {true, false}) {
        SCOPED_TRACE(byUnload ? "unload" : "next mission load");
        manager->LoadCampaign(3);
        manager->OnMissionLoaded();
        int marks = 0;
        manager->StartBattleTimer(1.0f, [&marks] { ++marks; });
        manager->StartBattleRoutine(MarkLater(&marks));
        BattleWork* work = manager->GetBattleWork();
        // InvokeRepeating refers to the action by name, so the name is registered first.
        work->RegisterInvokable("BoosterMedicAction", [&marks] { ++marks; });
        work->InvokeRepeating("BoosterMedicAction", 0.5f, 0.25f);
        SceneControllerBuilder(manager).MedicKit(true);
        manager->ArmBoosterTimer(651, 8.0f, [this] { SceneControllerBuilder(manager).MedicKit(false); });
        // Ten frames are about 0.17 s, before the earliest of the actions at 0.5 s. A mark can
        // therefore only come from work that outlived the battle.
        Step(10);
        if (byUnload) {
            manager->UnloadMission();
        } else {
            manager->LoadCampaign(4);
        }
        // Ten seconds, so the booster's 8 s would also have run out.
        Step(600);
        EXPECT_EQ(marks, 0);
        // The flag was raised by the test, so the end of the battle must have lowered it, or the
        // next battle would begin with the effect.
        EXPECT_FALSE(manager->Boosters().isMedicKitBoosterPackActive);
        manager->UnloadMission();
    }
}

// Arming the same booster id again must replace the running timer. Fired at 0 and 3 s with a
// length of 5 s, the effect lasts until 8 s; a first timer left alone would end it at 5 s.
TEST_F(SceneControllerTest, ABoosterFiredAgainExtendsItsEffect) {
    InitReturningPlayer();
    manager->LoadCampaign(3);
    auto fire = [this] {
        manager->isShieldBoosterPackActive = true;
        manager->ArmBoosterTimer(107, 5.0f, [this] { manager->isShieldBoosterPackActive = false; });
    };
    fire();
    Step(180);  // 3 s
    fire();
    Step(150);  // 5.5 s: past the first timer's end
    EXPECT_TRUE(manager->isShieldBoosterPackActive);
    Step(180);  // 8.5 s: past the second
    EXPECT_FALSE(manager->isShieldBoosterPackActive);
}

// Loading a mission must not lose rewards that are still pending. They stay on the map and the
// collection window is asked for again.
TEST_F(SceneControllerTest, PendingRewardsAreHandedOverWhenTheNextMissionLoads) {
    InitReturningPlayer();
    manager->LoadCampaign(1);
    manager->Victory();
    manager->UnloadMission();
    ASSERT_EQ(ui->collectWindows, 1);
    // A copy, as the map in the manager may change with the next load.
    const SceneController::RewardMap pending = *manager->Economy().earnedRewards;
    // The result window's OK loads mission 2 before the collection window has credited anything.
    manager->LoadCampaign(2);
    ASSERT_TRUE(manager->Economy().earnedRewards.has_value());
    EXPECT_EQ(*manager->Economy().earnedRewards, pending);
    EXPECT_EQ(ui->collectWindows, 2);

    // With a collection window open, it credits at once.
    auto* window = engine::GameObject::Create("Collect")->AddComponent<battletest::CreditingWindow>();
    // The load makes the open window finish at once, and the pending map is then gone, so nothing
    // can be credited twice.
    manager->LoadCampaign(3);
    EXPECT_EQ(window->stopped, 1);
    EXPECT_FALSE(manager->Economy().earnedRewards.has_value());
    manager->UnloadMission();
}

// Equal keys add up, 10 + 10 = 20, and a null map adds nothing. Once the rewards are cleared, the
// check must not open a collection window.
TEST_F(SceneControllerTest, RewardsMergeByKey) {
    InitReturningPlayer();
    const SceneController::RewardMap coins = {{148, 10}};
    manager->AddToEarnedRewards(&coins);
    manager->AddToEarnedRewards(&coins);
    manager->AddToEarnedRewards(nullptr);
    EXPECT_EQ(*manager->Economy().earnedRewards, (SceneController::RewardMap{{148, 20}}));
    manager->ClearEarnedRewards();
    manager->CheckAndUpdateEarnedRewards();
    EXPECT_EQ(ui->collectWindows, 0);
}

// A pause works through the engine's time scale, which is global, so ending it has to put the
// scale back to 1.
TEST_F(SceneControllerTest, PauseStopsGameTime) {
    InitReturningPlayer();
    manager->Pause(true);
    EXPECT_TRUE(manager->War().isPaused);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    manager->Pause(false);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

}  // namespace
