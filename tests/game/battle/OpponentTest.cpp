/*
 * Drives the computer opponent through whole battles and checks what it drops, when, and how its
 * bunches behave. A test loads a mission through the shared manager, starts it with
 * OnMissionLoaded where the opponent's own schedule matters, then steps game time in fixed frames.
 * Drops are noticed from outside, by new entries in the bunch map or by the growth of the instance
 * id counter. Path() and Stage() belong to the loaded mission, so they are read between loading
 * and unloading.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/BattleWork.h"
#include "battle/TutorialController.h"

namespace {

using battletest::BattleTest;
using battletest::Edit;
using Data::AISetting;
using Data::Difficulty;

class OpponentTest : public BattleTest {
protected:
    // The opponent component is created after the base scene and before the returning player's
    // start, so it is already in the scene when that start runs.
    void SetUp() override {
        BattleTest::SetUp();
        ai = engine::GameObject::Create("AI")->AddComponent<AIController>();
        InitReturningPlayer();
    }

    // Every unit the opponent can draw is locked and the deck is empty: the bags are empty.
    void EmptyTheBags() {
        // Both sources of the bag have to go: the player's chosen troops and the units unlocked
        // for the opponent. GetAllSceneItems gives const records, so Edit is used to write the
        // rank into the shared data.
        manager->selectedTroops.clear();
        for (const Data::SceneItemData& record : items->GetAllSceneItems())
            Edit(&record).npcUnlockRank = 1000000;
    }

    // Enemy bunches dropped so far, in order: (game time, unit id).
    struct Drop {
        // Absolute engine time, so callers subtract the start time they noted themselves.
        float time;
        int unitId;
    };
    // Watches bunchBehaviourMap frame by frame and reports the bunches that appear while it runs.
    // Bunches already in the map at the call are put into the known set first, so template enemies
    // registered earlier are not taken for drops.
    std::vector<Drop> RunAndRecordBunches(float seconds) {
        std::vector<Drop> drops;
        std::set<int> known;
        for (const auto& [bunch, setting] : manager->bunchBehaviourMap)
            known.insert(bunch);
        // Frames are 0.1 s long, hence ten per second: 110 s becomes 1100 frames.
        const int frames = static_cast<int>(seconds * 10.0f);
        for (int i = 0; i < frames; ++i) {
            Step(1, 0.1f);
            // insert reports false for an id seen before, so a bunch is recorded once, with the
            // time of the first frame that shows it. The recorded time can therefore be up to one
            // frame later than the due time.
            for (const auto& [bunch, setting] : manager->bunchBehaviourMap)
                if (known.insert(bunch).second)
                    drops.push_back(
                        {static_cast<float>(engine::Time::time), manager->GetItemIdFromBunchId(bunch)});
        }
        return drops;
    }

    AIController* ai = nullptr;
};

// The expected weights fit 100 divided by the prepare time, rounded up: 100 / 3 = 33.3 gives 34,
// 100 / 8 = 12.5 gives 13, and 100 / 1000 = 0.1 gives 1. Zero and negative times give 1 instead of
// dividing, and a tiny time is held at kMaxWeight.
TEST_F(OpponentTest, BagWeightsInSinglePrecision) {
    struct Case {
        float prepare;
        int weight;
    };
    for (const Case& c : std::vector<Case>{{3.0f, 34},
                                           {8.0f, 13},
                                           {10.0f, 10},
                                           {2.4f, 42},
                                           {1000.0f, 1},
                                           {0.0f, 1},
                                           {-4.0f, 1},
                                           {1e-6f, AIController::kMaxWeight}}) {
        SCOPED_TRACE(c.prepare);
        Data::SceneItemData record;
        record.prepareTimeNew = c.prepare;
        EXPECT_EQ(AIController::GetUnitWeight(record), c.weight);
    }
}

// A unit's weight is the number of copies of its id in the bag. Id 56 gets one weight for being
// selected by the player and one for each entry in the opponent's unlocked list. With a weight of
// 34 and one such entry, the bag holds 68 copies, and 102 once a bunch is on the field.
TEST_F(OpponentTest, TheBagFavoursWhatThePlayerFields) {
    manager->LoadCampaign(3);
    manager->selectedTroops = {56, 195};
    // Read from the record, so the test follows the shipped data when the prepare time changes.
    const int w = AIController::GetUnitWeight(*items->GetSceneItemById(56));
    auto countOf = [](const std::vector<int>& bag, int id) { return std::count(bag.begin(), bag.end(), id); };
    const std::vector<int> npc = items->GetUnlockedNPCUnits();
    const int npcSoldiers = static_cast<int>(std::count(npc.begin(), npc.end(), 56));
    std::vector<int> bag = ai->GetCandidateBag();
    EXPECT_EQ(countOf(bag, 56), w * (1 + npcSoldiers));
    EXPECT_EQ(countOf(bag, 195), 0);  // drag-and-drop units go to the air list
    // A bunch of four on the field adds the weight once.
    manager->DropBunchUnit(56, "", true);
    bag = ai->GetCandidateBag();
    EXPECT_EQ(countOf(bag, 56), w * (2 + npcSoldiers));
    std::vector<int> air = ai->GetAirCandidates();
    // front() on an empty vector is undefined, so the test stops here if the list is empty. The
    // player's own drag-and-drop unit is expected ahead of the other candidates.
    ASSERT_FALSE(air.empty());
    EXPECT_EQ(air.front(), 195);
    manager->UnloadMission();
}

// Mission 5 must hold its regular ground drops back for 50 s, mission 1 for 10 s and mission 4 for
// 20 s. Each run lasts 60 s beyond that limit, which leaves room for at least one regular drop to
// be seen.
TEST_F(OpponentTest, GroundDropsWaitForTheMissionsProgress) {
    struct Case {
        int mission;
        float firstRegularDrop;  // game seconds
    };
    for (const Case& c : std::vector<Case>{{5, 50.0f}, {1, 10.0f}, {4, 20.0f}}) {
        SCOPED_TRACE(c.mission);
        manager->LoadCampaign(c.mission);
        manager->OnMissionLoaded();
        // Game time runs on from one case to the next, so each case measures from its own start.
        const float start = static_cast<float>(engine::Time::time);
        const std::vector<Drop> drops = RunAndRecordBunches(c.firstRegularDrop + 60.0f);
        int special = 0;
        bool regularSeen = false;
        for (const Drop& d : drops) {
            // In mission 1 a bunch at 9.9 s lands in this branch and fails, while one at 10.0 s
            // counts as regular.
            if (d.time - start < c.firstRegularDrop) {
                // Only the once-per-battle early bunch of missions 5, 6 and 8 comes before.
                ASSERT_TRUE(c.mission == 5) << d.time - start;
                EXPECT_TRUE(d.unitId == 56 || d.unitId == 57);
                ++special;
            } else {
                regularSeen = true;
            }
        }
        // The early bunch is optional here: none is accepted, two are not.
        EXPECT_LE(special, 1);
        EXPECT_TRUE(regularSeen);
        manager->UnloadMission();
    }
}

// Checks the first air drop and the one after it to within 0.2 s. On HARD in mission 5 they are
// due at 20 s and 20 + 32 = 52 s.
TEST_F(OpponentTest, AirDropsComeOnTheirScheduleFromMissionFive) {
    struct Case {
        int mission;
        Difficulty difficulty;
        float first;  // 0: never
        float period;
    };
    const std::vector<Case> cases = {
        {5, Difficulty::EASY, 40.0f, 64.0f}, {5, Difficulty::MEDIUM, 30.0f, 48.0f},
        {5, Difficulty::HARD, 20.0f, 32.0f}, {4, Difficulty::HARD, 0.0f, 0.0f},
        {1, Difficulty::EASY, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mission) + " " + std::to_string(static_cast<int>(c.difficulty)));
        manager->LoadCampaign(c.mission);
        manager->selectedTroops = {195};
        // Set after loading and before OnMissionLoaded, because the schedule that starts there has
        // to see this difficulty.
        SceneControllerBuilder(manager).Difficulty(c.difficulty);
        manager->OnMissionLoaded();
        ai->waitCostTime = 1e9f;  // no ground drops: every new id is an air drop
        // Keeps the early bunch from coming, as its units would also take ids from the counter and
        // be mistaken for air drops.
        ai->_lastTimeDroppedSpecialCase = 1.0f;
        // One air drop takes one instance id, so the growth of the counter is the number of drops.
        // The value noted here is also the id that the first drop will receive.
        const int counter = manager->Drops().instanceIdCounter;
        auto airDrops = [&] { return manager->Drops().instanceIdCounter - counter; };
        if (c.first == 0.0f) {
            // 200 s is well past the latest first drop in the table, 40 s, so a schedule started
            // by mistake would show.
            Step(200 * 10, 0.1f);
            EXPECT_EQ(airDrops(), 0);
        } else {
            // Stops two frames short of the due time: for 20 s that is 198 frames, or 19.8 s.
            Step(static_cast<int>(c.first * 10.0f) - 2, 0.1f);
            EXPECT_EQ(airDrops(), 0);
            // Looked at in the frame of the drop: a grenade is gone 0.3 s later.
            int frames = 0;
            for (; frames < 4 && airDrops() == 0; ++frames)
                Step(1, 0.1f);
            EXPECT_EQ(airDrops(), 1);
            // At the player's front line (0 with no player unit), on the path's y.
            SceneItemBaseCtrl* drop = manager->GetSceneItemEnemyByInstanceId(std::to_string(counter));
            ASSERT_NE(drop, nullptr);
            EXPECT_FLOAT_EQ(drop->GetPositionX(), 0.0f);
            EXPECT_FLOAT_EQ(drop->GetPosition().y, Path()->StartPoint->transform.Position().y);
            // Uses up the rest of the four-frame window, so the count no longer depends on the
            // frame in which the drop came. On HARD this is frame 202 in any case.
            Step(4 - frames, 0.1f);
            // Again stops two frames early: 202 + 320 - 4 = 518 frames, or 51.8 s, with the second
            // drop due at 52 s. The four frames after it reach 52.2 s.
            Step(static_cast<int>(c.period * 10.0f) - 4, 0.1f);
            EXPECT_EQ(airDrops(), 1);
            Step(4, 0.1f);
            EXPECT_EQ(airDrops(), 2);
        }
        manager->UnloadMission();
    }
}

// On HARD the first air drop is due at 20 s and the second at 52 s, so 21 s of play must show
// exactly one. A second schedule running beside the first would show two.
TEST_F(OpponentTest, StartingTwiceDoesNotDoubleAndUnloadingCancelsEverything) {
    // Taken before the mission loads, so the comparison after unloading covers whatever the battle
    // itself started.
    const int timers = engine::Timers::ActiveCount();
    const int routines = engine::Routines::RunningCount();
    manager->LoadCampaign(5);
    manager->selectedTroops = {195};
    SceneControllerBuilder(manager).Difficulty(Difficulty::HARD);
    manager->OnMissionLoaded();
    ai->OnStartPlayCustomBattle();  // a second start, as the custom battle's Play does
    ai->waitCostTime = 1e9f;
    ai->_lastTimeDroppedSpecialCase = 1.0f;
    const int counter = manager->Drops().instanceIdCounter;
    Step(21 * 10, 0.1f);
    EXPECT_EQ(manager->Drops().instanceIdCounter - counter, 1);
    BattleWork* work = manager->GetBattleWork();
    // The huge wait time holds back the drops only; the ground decision itself keeps being
    // invoked.
    EXPECT_TRUE(work->IsInvoking(AIController::kGroundDecision));

    manager->UnloadMission();
    const int after = manager->Drops().instanceIdCounter;
    // 300 s covers many air periods of 32 s, so a schedule that survived unloading would move the
    // counter.
    Step(300 * 10, 0.1f);
    EXPECT_EQ(manager->Drops().instanceIdCounter, after);
    EXPECT_EQ(engine::Timers::ActiveCount(), timers);
    EXPECT_EQ(engine::Routines::RunningCount(), routines);
    ai->UnloadMission();  // unloading again is harmless
}

// While a tutorial plays, the plain start leaves the opponent idle. Passing true to the opponent's
// own OnMissionLoaded starts both decisions in spite of the tutorial.
TEST_F(OpponentTest, ATutorialBattleStartsTheOpponentOnlyWhenAsked) {
    auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialController>();
    manager->LoadCampaign(5);
    tutorial->isTutorialPlaying = true;
    manager->OnMissionLoaded();
    EXPECT_FALSE(manager->GetBattleWork()->IsInvoking(AIController::kGroundDecision));
    // Set again so that the second start is also made during a tutorial, whatever the first one
    // did to the flag.
    tutorial->isTutorialPlaying = true;
    ai->OnMissionLoaded(true);
    EXPECT_TRUE(manager->GetBattleWork()->IsInvoking(AIController::kGroundDecision));
    EXPECT_TRUE(manager->GetBattleWork()->IsInvoking(AIController::kAirDecision));
    manager->UnloadMission();
}

// With nothing to draw, a decision must end without taking an instance id, whether a timer or a
// direct call makes it.
TEST_F(OpponentTest, EmptyBagsDropNothing) {
    manager->LoadCampaign(6);
    manager->OnMissionLoaded();
    EmptyTheBags();
    EXPECT_TRUE(ai->GetCandidateBag().empty());
    EXPECT_TRUE(ai->GetAirCandidates().empty());
    ai->_lastTimeDroppedSpecialCase = 1.0f;  // the early bunch is not drawn from a bag
    const int counter = manager->Drops().instanceIdCounter;
    Step(200 * 10, 0.1f);
    // Called directly as well, so both decisions run on empty bags even if no timer came to them
    // in the 200 s.
    ai->MakeDecisionForEnemies();
    ai->MakeDecisionForAirEnemies();
    EXPECT_EQ(manager->Drops().instanceIdCounter, counter);
    manager->UnloadMission();
}

// The state depends on how far the foremost player unit has come, and both limits belong to the
// calmer state. On a path from 0 to 60, x = 30 is ATTACK, 30.5 is DEFENCE, 40 is still DEFENCE and
// 40.5 is DANGER.
TEST_F(OpponentTest, DecisionStateByThePlayersFront) {
    manager->LoadCustomCampaign(Difficulty::EASY, Data::MapLength::LONG, AISetting::BALANCED, 3, {56}, false,
                                false, 150, "", "");
    const float s = Path()->StartPoint->transform.Position().x;
    const float e = Path()->EndPoint->transform.Position().x;
    struct Case {
        float x;
        AIController::State state;
    };
    const std::vector<Case> cases = {
        {s + (e - s) * 0.5f, AIController::State::ATTACK},
        {s + (e - s) * 0.5f + 0.5f, AIController::State::DEFENCE},
        {e - 20.0f, AIController::State::DEFENCE},
        {e - 19.5f, AIController::State::DANGER},
    };
    // The table needs the midpoint case to lie before the danger line, which holds only on a path
    // longer than 41 units.
    ASSERT_LT(s + (e - s) * 0.5f + 0.5f, e - 20.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SceneItemBaseCtrl* unit = manager->AddSceneItem(56, "", false, {c.x, 0.0f, 0.0f});
        ai->UpdateDecisionState();
        EXPECT_EQ(ai->currentState, c.state);
        EXPECT_FLOAT_EQ(ai->opponentFrontUnitPosition, c.x);
        // Removed so that the next case again has a single player unit, and so a single possible
        // front.
        unit->Unload();
    }
    // In a boss battle the state stays ATTACK even with a player unit one step from the end, where
    // other missions would be in DANGER.
    SceneControllerBuilder(manager).MissionType(Data::MissionType::BOSSES);
    manager->AddSceneItem(56, "", false, {e - 1.0f, 0.0f, 0.0f});
    ai->UpdateDecisionState();
    EXPECT_EQ(ai->currentState, AIController::State::ATTACK);
    manager->UnloadMission();
}

// Units 58 and 59 get the grouped behaviour whatever the tested setting, while 56 follows the
// setting with some grouped draws mixed in. BALANCED is a setting for the battle and must not come
// out as a bunch's behaviour.
TEST_F(OpponentTest, BunchBehavioursByUnitAndSetting) {
    struct Case {
        AISetting setting;
        int unitId;
        std::set<AISetting> allowed;
    };
    const std::vector<Case> cases = {
        {AISetting::BALANCED, 58, {AISetting::GROUPED_AGGRESSIVE}},
        {AISetting::AGGRESSIVE, 59, {AISetting::GROUPED_AGGRESSIVE}},
        {AISetting::AGGRESSIVE, 56, {AISetting::AGGRESSIVE, AISetting::GROUPED_AGGRESSIVE}},
        {AISetting::DEFENSIVE, 56, {AISetting::DEFENSIVE, AISetting::GROUPED_AGGRESSIVE}},
        {AISetting::GROUPED_AGGRESSIVE,
         56,
         {AISetting::AGGRESSIVE, AISetting::GROUPED_AGGRESSIVE, AISetting::DEFENSIVE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setting));
        SceneControllerBuilder(manager).AISetting(c.setting);
        std::map<AISetting, int> seen;
        for (int i = 0; i < 400; ++i)
            ++seen[manager->_DrawBunchBehaviour(c.unitId)];
        for (const auto& [setting, n] : seen)
            EXPECT_EQ(c.allowed.count(setting), 1u) << static_cast<int>(setting);
        EXPECT_EQ(seen.count(AISetting::BALANCED), 0u);
        // Defensive settings are nearly always defensive; the open setting draws all three.
        if (c.setting == AISetting::DEFENSIVE) {
            // More than 390 of 400 leaves room for at most nine grouped draws.
            EXPECT_GT(seen[AISetting::DEFENSIVE], 390);
        }
        if (c.allowed.size() == 3) {
            // Indexing a map adds missing keys, but the only such read above is in the DEFENSIVE
            // case, which allows two behaviours, so it cannot raise this size.
            EXPECT_EQ(seen.size(), 3u);
        }
    }
}

// Three defensive bunches in one trench must leave in the same frame, after a delay that depends
// on trench and difficulty. In trench 0 the HARD window of 3.5 to 5 s is half the EASY one of 7 to
// 10 s.
TEST_F(OpponentTest, ADefensiveGroupLeavesTogetherInItsWindow) {
    struct Case {
        int trench;
        Difficulty difficulty;
        float lo, hi;
    };
    const std::vector<Case> cases = {
        {1, Difficulty::EASY, 2.0f, 10.0f},
        {0, Difficulty::EASY, 7.0f, 10.0f},
        {0, Difficulty::HARD, 3.5f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.trench) + " " + std::to_string(static_cast<int>(c.difficulty)));
        manager->LoadCampaign(3);
        SceneControllerBuilder(manager).Difficulty(c.difficulty);
        // Clear the trench of the template's own enemies.
        for (SceneItemBaseCtrl* unit : manager->enemyUnitsPooler.pooledItems)
            if (unit->IsLive()) unit->Unload();
        std::vector<SceneItemBaseCtrl*> units;
        // Far below 100000, where the drop counter starts, so these ids cannot meet those of
        // dropped units.
        const std::vector<int> bunches = {501, 502, 503};
        for (int bunch : bunches) {
            SceneItemBaseCtrl* unit = PlaceInTrench(56, true, c.trench, bunch);
            // The units are placed rather than walked in, so their trench state is set by hand.
            unit->isInTrench = true;
            unit->currentTrenchIndex = c.trench;
            units.push_back(unit);
            manager->bunchBehaviourMap[bunch] = AISetting::DEFENSIVE;
        }
        // The first two wait for company; the third makes all three leave.
        const float start = static_cast<float>(engine::Time::time);
        for (int bunch : bunches) {
            // A bunch is registered in the trench before its decision is asked for, so the third
            // decision finds all three there.
            Stage()->AddBunchToTrenchEnemy(bunch, c.trench);
            // The qualified name runs SceneController's own version, even if the type of manager
            // overrides it.
            manager->SceneController::MakeDecisionForBunchEnemy(bunch, c.trench);
        }
        // -1 stands for still in the trench. A unit that stays keeps it and fails the lower limit
        // below.
        std::vector<float> left(units.size(), -1.0f);
        // Twelve seconds at 60 frames a second, two more than the longest window.
        for (int i = 0; i < 12 * 60; ++i) {
            Step(1);
            for (std::size_t u = 0; u < units.size(); ++u)
                if (left[u] < 0.0f && !units[u]->isInTrench)
                    left[u] = static_cast<float>(engine::Time::time) - start;
        }
        for (float t : left) {
            EXPECT_EQ(t, left[0]);  // together, in the same frame
            EXPECT_GE(t, c.lo);
            // The slack of 0.05 s is three frames.
            EXPECT_LE(t, c.hi + 0.05f);
        }
        EXPECT_TRUE(Stage()->IsTrenchOpenForBunchEnemy(c.trench, 501));
        manager->UnloadMission();
    }
}

// The sniper's bunch 601 is grouped, but the only other bunch in the trench is defensive. That
// makes one grouped bunch in all, so the sniper must still be there after 12 s.
TEST_F(OpponentTest, ASniperBunchWaitsForTwoGroupedBunches) {
    manager->LoadCampaign(3);
    for (SceneItemBaseCtrl* unit : manager->enemyUnitsPooler.pooledItems)
        if (unit->IsLive()) unit->Unload();
    manager->bunchBehaviourMap[601] = AISetting::GROUPED_AGGRESSIVE;
    manager->bunchBehaviourMap[602] = AISetting::DEFENSIVE;
    SceneItemBaseCtrl* sniper = PlaceInTrench(58, true, 1, 601);
    sniper->isInTrench = true;
    sniper->currentTrenchIndex = 1;
    // Bunch 602 has no unit; its trench entry and its behaviour are what the decision can see.
    Stage()->AddBunchToTrenchEnemy(602, 1);
    Stage()->AddBunchToTrenchEnemy(601, 1);
    manager->SceneController::MakeDecisionForBunchEnemy(601, 1);
    Step(12 * 60);
    EXPECT_TRUE(sniper->isInTrench);
    manager->UnloadMission();
}

// A player unit's death adds its first gain count to the opponent's points. The death of an enemy
// unit must leave the sum as it was.
TEST_F(OpponentTest, TheOpponentTalliesThePlayersDeadOnly) {
    manager->LoadCampaign(3);
    const int gain = items->GetSceneItemById(56)->gainResourceCounts[0];
    manager->AddSceneItem(56, "", false, Path()->StartPoint->transform.Position())->Kill();
    EXPECT_EQ(ai->currentRagePoints, gain);
    manager->AddSceneItem(56, "", true, Path()->EndPoint->transform.Position())->Kill();
    EXPECT_EQ(ai->currentRagePoints, gain);
    manager->UnloadMission();
}

}  // namespace
