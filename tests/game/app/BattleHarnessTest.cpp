/*
 * Tests battles played without a person, from the plan drawn for a seed to the printed report. The
 * plan test calls BattleCommander alone. BattleHarnessTest boots a game for each test, then
 * applies campaign progress or plays battles inside it; CampaignProgress::Apply changes global
 * stores, so the checks after it read the state left by the latest call. HarnessRunTest leaves
 * booting to RunHarness and judges its exit code and text. Many expectations rest on the shipped
 * units and missions, so changing that content can fail them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/BattleCommander.h"
#include "app/BattleRunner.h"
#include "app/CampaignProgress.h"
#include "app/GameRunner.h"
#include "data/Items.h"
#include "engine/storage/Storage.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/EngineTest.h"

namespace {

using testing_storage::TempFolder;

const std::string kShippedAssets = std::string(MUDFRONT_SOURCE_DIR) + "/assets";

TEST(BattleCommanderPlan, IsFixedBySeedAndStaysInItsRanges) {
    std::set<int> reserves;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        const BattleCommander::Plan plan = BattleCommander::DrawPlan(seed);
        // Drawing twice from one seed shows that the plan depends on nothing left over from an
        // earlier draw.
        EXPECT_EQ(plan, BattleCommander::DrawPlan(seed));
        EXPECT_GE(plan.courageReserve, 0);
        EXPECT_LE(plan.courageReserve, 40);
        EXPECT_GE(plan.releaseSize, 3);
        EXPECT_LE(plan.releaseSize, 8);
        EXPECT_GE(plan.releaseWait, 4.0f);
        EXPECT_LE(plan.releaseWait, 10.0f);
        EXPECT_GE(plan.boosterStart, 15.0f);
        EXPECT_LE(plan.boosterStart, 45.0f);
        EXPECT_GE(plan.boosterGap, 20.0f);
        EXPECT_LE(plan.boosterGap, 40.0f);
        EXPECT_GE(plan.lookPeriod, 0.2f);
        EXPECT_LE(plan.lookPeriod, 0.4f);
        for (int id : {56, 57, 644}) {
            // The weight must follow from the plan and the id alone, so asking twice has to give
            // exactly the same number.
            EXPECT_EQ(BattleCommander::Weight(plan, id), BattleCommander::Weight(plan, id));
            EXPECT_GE(BattleCommander::Weight(plan, id), 0.5f);
            EXPECT_LE(BattleCommander::Weight(plan, id), 1.5f);
        }
        // The reserve can take 41 whole values, 0 to 40, so more than 20 distinct ones over 200
        // seeds shows that the draw spreads over the range.
        reserves.insert(plan.courageReserve);
    }
    // Different seeds give different players.
    EXPECT_GT(reserves.size(), 20u);
    EXPECT_NE(BattleCommander::DrawPlan(1), BattleCommander::DrawPlan(2));
}

// A game booted on the shipped content in a temporary data folder.
class BattleHarnessTest : public EngineTest {
protected:
    // The engine fixture has to be up before the game starts on it. A failed assertion here keeps
    // the test body from running on a half-started game.
    void SetUp() override {
        EngineTest::SetUp();
        CommandLine options;
        options.headless = true;
        options.dataDir = data.Path().string();
        options.assetsDir = kShippedAssets;
        ASSERT_TRUE(GameRunner::Start(options));
        ASSERT_TRUE(GameRunner::RunUntilMainMenu());
    }
    // The game ends while the engine fixture is still up. Storage is reset here because the
    // TempFolder member is destroyed only after TearDown, together with the fixture.
    void TearDown() override {
        GameRunner::Finish(0);
        EngineTest::TearDown();
        engine::Storage::Reset();
    }

    // Plays one battle with progress set for the same mission, and returns the lines Play reported
    // in order. The outcome goes to the result parameter, so two runs can be compared by their
    // course as well as by their end.
    static std::vector<std::string> Trace(int mission, std::uint64_t seed, BattleRunner::Result& result) {
        std::vector<std::string> lines;
        BattleRunner::Battle battle;
        battle.mission = mission;
        battle.progressMission = mission;
        result =
            BattleRunner::Play(battle, seed, 600.0, [&](const std::string& line) { lines.push_back(line); });
        return lines;
    }

    TempFolder data;
};

TEST_F(BattleHarnessTest, TheSameSeedPlaysTheSameBattle) {
    BattleRunner::Result first, again, other;
    const std::vector<std::string> a = Trace(12, 5, first);
    // The three battles run one after another in the same booted game, so a match between the
    // first two also shows that a finished battle leaves nothing behind that changes the next.
    const std::vector<std::string> b = Trace(12, 5, again);
    const std::vector<std::string> c = Trace(12, 6, other);
    ASSERT_FALSE(a.empty()) << "the commander did something";
    EXPECT_EQ(a, b);
    EXPECT_EQ(first.frames, again.frames);
    EXPECT_EQ(first.outcome, again.outcome);
    EXPECT_EQ(first.peakUnits, again.peakUnits);
    EXPECT_EQ(first.actions, again.actions);
    EXPECT_NE(a, c) << "another seed plays differently";
    // Two battles that both ran into the limit would also compare equal, so the outcome must be a
    // real end.
    EXPECT_TRUE(first.outcome == BattleRunner::Outcome::Victory ||
                first.outcome == BattleRunner::Outcome::Defeat)
        << BattleRunner::OutcomeName(first.outcome);
    EXPECT_GT(first.actions.squads, 0);
}

TEST_F(BattleHarnessTest, ProgressIsThatOfAPlayerWhoWonEveryEarlierMission) {
    const Items& items = *Items::instance;
    CampaignProgress::Summary previous;
    // The missions must stay in rising order, because each summary is compared with the one before
    // it.
    for (int mission : {1, 13, 60, 100, 140}) {
        const CampaignProgress::Summary s = CampaignProgress::Apply(mission);
        // Each location's wins are the last mission before this one in that location.
        for (Data::LocationType location :
             {Data::LocationType::LOCATION_1, Data::LocationType::GALLIPOLI, Data::LocationType::SOMME}) {
            // Stays 0 when no earlier mission lies in this location. For mission 1 the loop below
            // does not run at all, so all three locations expect 0 wins.
            int expected = 0;
            for (int k = 1; k < mission; ++k)
                if (items.GetLocationTypeFromMission(k) == location) expected = k;
            EXPECT_EQ(Utils::GetWins(location), expected) << "mission " << mission;
        }
        EXPECT_EQ(s.rank, items.GetPlayerRankFromXP(s.xp));
        EXPECT_GE(s.coins, 0);
        // Every unlocked unit is hired; the deck is full and led by the Rifleman.
        for (int id : items.GetUnlockedUnits())
            EXPECT_TRUE(LocalStore2::instance->IsTroopHired(id))
                << "unit " << id << " at mission " << mission;
        ASSERT_FALSE(s.deck.empty());
        EXPECT_EQ(s.deck.front(), 56);
        EXPECT_EQ(static_cast<int>(s.deck.size()),
                  std::min(7, static_cast<int>(items.GetUnlockedUnits().size())));
        // Upgrades went as far as the coins allow: the lowest upgradable deck unit is not affordable.
        const std::vector<int> available = items.GetUpgradeAvailableUnits();
        // Finds the deck unit with the lowest level among those that can be upgraded. The strict
        // comparison keeps the first in deck order on a tie, and -1 means there is none, in which
        // case the coins are not checked.
        int lowest = -1;
        for (int id : s.deck)
            if (std::find(available.begin(), available.end(), id) != available.end() &&
                (lowest < 0 || s.levels.at(id) < s.levels.at(lowest)))
                lowest = id;
        if (lowest >= 0) {
            // The price of an upgrade is held by the level it leads to: a unit at level 2 is
            // compared with the cost of level 3.
            EXPECT_LT(s.coins, items.GetUnitLevelItem(s.levels.at(lowest) + 1)->cost.cost);
        }
        // Mission 1 has no predecessor; previous is still a default summary then.
        if (mission > 1) {
            EXPECT_GT(s.xp, previous.xp) << "experience grows along the campaign";
            EXPECT_GE(s.rank, previous.rank);
        }
        previous = s;
    }
    // The policy starts from a new player each time: going back gives the earlier progress again.
    const CampaignProgress::Summary early = CampaignProgress::Apply(13);
    // Progress for mission 140 was applied just before, so wins left over from it would show up
    // here.
    EXPECT_EQ(Utils::GetWins(Data::LocationType::GALLIPOLI), 0);
    EXPECT_EQ(early.xp, CampaignProgress::Apply(13).xp);
    // After the loop, previous holds the summary for mission 140.
    EXPECT_LT(early.xp, previous.xp);
}

TEST_F(BattleHarnessTest, TheDeckTakesTheLatestArrivalsWhateverUnlocksThem) {
    // Vehicles unlock by first-location wins and the rest by rank, so their unlock values are on
    // different scales; the deck must follow the order in which units actually arrived.
    const Items& items = *Items::instance;
    const CampaignProgress::Summary s = CampaignProgress::Apply(120);
    for (int id : items.GetUnlockedUnits()) {
        // Asserted because the lookups below use at, which throws for a missing id.
        ASSERT_EQ(s.arrivals.count(id), 1u) << "unit " << id;
        const Data::SceneItemData* record = items.GetSceneItemById(id);
        // A vehicle arrives with the win that reaches its unlock value.
        if (record->isVehicle) {
            EXPECT_EQ(s.arrivals.at(id), record->unlockRank) << "vehicle " << id;
        }
    }
    // Unit 56 leads the deck however early it arrived. Counting it would pull the earliest arrival
    // down and make the comparison below fail for units rightly left out.
    auto isGround = [&](int id) { return id != 56 && !items.GetSceneItemById(id)->dragAndDrop; };
    // The deck's ground units (kept in roster order) are the latest arrivals.
    int earliestInDeck = 1 << 30;
    int groundInDeck = 0;
    for (int id : s.deck) {
        if (!isGround(id)) continue;
        ++groundInDeck;
        earliestInDeck = std::min(earliestInDeck, s.arrivals.at(id));
    }
    // Guarantees that earliestInDeck was taken from real units and is no longer its huge starting
    // value.
    ASSERT_GE(groundInDeck, 4);
    bool earlyVehicle = false;
    for (int id : items.GetUnlockedUnits()) {
        if (!isGround(id) || std::find(s.deck.begin(), s.deck.end(), id) != s.deck.end()) continue;
        // Ties are allowed. If the earliest ground unit in the deck arrived at 70, one left out
        // may have arrived at 70 but not at 71.
        EXPECT_LE(s.arrivals.at(id), earliestInDeck) << "unit " << id << " left out";
        // Records that a vehicle from the first half of the 120 missions was left out; without
        // one, the two unlock scales would not have been put to the test.
        earlyVehicle = earlyVehicle || (items.GetSceneItemById(id)->isVehicle && s.arrivals.at(id) < 60);
    }
    EXPECT_TRUE(earlyVehicle) << "an early vehicle stays out of a late deck";
}

TEST_F(BattleHarnessTest, APlayerAtMissionOneHasOnlyTheStartingUnits) {
    const CampaignProgress::Summary s = CampaignProgress::Apply(1);
    EXPECT_EQ(Utils::GetLocation1Wins(), 0);
    EXPECT_EQ(s.upgrades, 0);
    // Vector equality covers order too, so the deck must list the starting units just as the
    // roster does.
    EXPECT_EQ(s.deck, Items::instance->GetUnlockedUnits());
}

// The harness boots and ends a game of its own.
class HarnessRunTest : public EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        engine::Storage::Reset();
    }
    TempFolder data;
};

TEST_F(HarnessRunTest, ABattleWithoutAnEndWithinTheLimitIsReportedHungWithExitOne) {
    std::string error;
    // Two seconds are too short for a battle to end, which forces the hung outcome.
    auto options = SimOptions::Parse({"--mission", "12", "--battles", "2", "--time-limit", "2"}, error);
    ASSERT_TRUE(options) << error;
    options->assetsDir = kShippedAssets;
    options->dataDir = data.Path().string();
    std::ostringstream out;
    EXPECT_EQ(BattleRunner::RunHarness(*options, out), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find("mission 12: hung"), std::string::npos) << text;
    // No seed is given, so the second battle showing seed 2 means that counting starts at 1.
    EXPECT_NE(text.find("seed 2"), std::string::npos) << "both battles are reported\n" << text;
}

TEST_F(HarnessRunTest, EndedBattlesExitZeroAndACampaignPrintsItsTable) {
    std::string error;
    auto options = SimOptions::Parse({"--campaign", "1..2", "--battles", "2"}, error);
    ASSERT_TRUE(options) << error;
    options->assetsDir = kShippedAssets;
    options->dataDir = data.Path().string();
    std::ostringstream out;
    // Only the ending counts: the four battles may be won or lost, and the exit code must still be
    // 0.
    EXPECT_EQ(BattleRunner::RunHarness(*options, out), 0) << out.str();
    const std::string text = out.str();
    for (const char* line : {"mission 1: ", "mission 2: ", "win rate per location", "LOCATION_1"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find(": hung"), std::string::npos) << text;
}

// The harness's output without the wall-clock figures of each battle line.
std::string WithoutWallTimes(const std::string& text) {
    std::string kept;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t frames = line.find(" frames, ");
        const std::size_t peak = line.find("x, peak ");
        // Cuts from the blank after "frames," up to the blank before "peak", so "900 frames, 0.5
        // s, 40x, peak 12" becomes "900 frames, peak 12". Lines without both marks, in this order,
        // stay whole.
        if (frames != std::string::npos && peak != std::string::npos && frames < peak)
            line.erase(frames + 8, peak + 2 - (frames + 8));
        kept += line + "\n";
    }
    return kept;
}

TEST_F(HarnessRunTest, TheOutputIsTheSameWhateverTheNumberOfWorkers) {
    // Plays six battles, missions 3 to 5 with seeds 4 and 5. Both runs use the same data folder,
    // so the second must also be unaffected by files the first left there.
    auto run = [this](const char* jobs) {
        std::string error;
        auto options =
            SimOptions::Parse({"--campaign", "3..5", "--battles", "2", "--seed", "4", "--jobs", jobs}, error);
        // ASSERT_TRUE would not compile here, because it returns without a value and this lambda
        // returns a string.
        EXPECT_TRUE(options) << error;
        options->assetsDir = kShippedAssets;
        options->dataDir = data.Path().string();
        std::ostringstream out;
        EXPECT_EQ(BattleRunner::RunHarness(*options, out), 0) << out.str();
        return WithoutWallTimes(out.str());
    };
    const std::string one = run("1");
    const std::string three = run("3");
    EXPECT_EQ(one, three);
    // Battles are printed in the order asked, each seed from the first given.
    const std::size_t first = one.find("mission 3: ");
    const std::size_t last = one.find("mission 5: ");
    ASSERT_NE(first, std::string::npos) << one;
    EXPECT_LT(first, last) << one;
    // The line break after the number keeps a seed such as 50 from matching.
    EXPECT_NE(one.find("seed 5\n"), std::string::npos) << one;
    EXPECT_NE(one.find("win rate per location"), std::string::npos) << one;
    // A later battle does not depend on the ones before it: played alone it prints the same.
    std::string error;
    // This is the last of the six battles above, so it would show the effect of the other five.
    auto alone = SimOptions::Parse({"--mission", "5", "--seed", "5"}, error);
    ASSERT_TRUE(alone) << error;
    alone->assetsDir = kShippedAssets;
    alone->dataDir = data.Path().string();
    std::ostringstream out;
    BattleRunner::RunHarness(*alone, out);
    // The entire remaining output of the single run, line breaks included, must occur unbroken in
    // the campaign's output.
    const std::string line = WithoutWallTimes(out.str());
    EXPECT_NE(one.find(line), std::string::npos) << line << "\n" << one;
}

TEST_F(HarnessRunTest, SnapshotsShowTheProgressTheFieldAndTheUnits) {
    std::string error;
    // A limit of 21 with a snapshot every 10 gives two snapshots and stops before a third at 30.
    auto options = SimOptions::Parse(
        {"--campaign", "12..12", "--time-limit", "21", "--status", "10", "--status-units"}, error);
    ASSERT_TRUE(options) << error;
    options->assetsDir = kShippedAssets;
    options->dataDir = data.Path().string();
    std::ostringstream out;
    // The exit code is not checked, since a battle cut off at 21 seconds can count as hung.
    BattleRunner::RunHarness(*options, out);
    const std::string text = out.str();
    // One progress line, then a snapshot at 10 s and at 20 s, each with both sides' units.
    EXPECT_NE(text.find("progress: rank "), std::string::npos) << text;
    EXPECT_NE(text.find("deck 56:"), std::string::npos) << text;
    for (const char* at : {"   10.0 s  courage ", "   20.0 s  courage "})
        EXPECT_NE(text.find(at), std::string::npos) << at << "\n" << text;
    EXPECT_EQ(text.find("   30.0 s"), std::string::npos) << text;
    EXPECT_NE(text.find(" trenches "), std::string::npos) << text;
    // "user: 56@-3x2 59@7T ...": a side's line starts with a unit id and its x.
    auto listsUnits = [&text](const std::string& side) {
        const std::size_t at = text.find(side);
        // Rules out a missing side and one at the very end of the text before the character after
        // it is read.
        if (at == std::string::npos || at + side.size() >= text.size()) return false;
        const std::size_t end = text.find('\n', at);
        // A side without units has no digit here. The cast matters because isdigit is undefined
        // for negative char values. If no @ follows, find returns npos, which is not below end.
        return std::isdigit(static_cast<unsigned char>(text[at + side.size()])) != 0 &&
               text.find('@', at) < end;
    };
    EXPECT_TRUE(listsUnits("user: ")) << text;
    EXPECT_TRUE(listsUnits("enemy: ")) << text;
}

TEST_F(HarnessRunTest, AGameThatCannotStartIsAFailure) {
    TempFolder emptyAssets;
    // Set up directly instead of through Parse; the data folder is usable, which leaves the empty
    // assets folder as the reason for the failure.
    SimOptions options;
    options.assetsDir = emptyAssets.Path().string();
    options.dataDir = data.Path().string();
    std::ostringstream out;
    EXPECT_EQ(BattleRunner::RunHarness(options, out), 1);
    EXPECT_NE(out.str().find("start-up failed"), std::string::npos) << out.str();
}

}  // namespace
