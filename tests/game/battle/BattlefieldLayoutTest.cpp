/*
 * Checks how a battlefield path is laid out from a text line, from the trench count rule and from
 * the custom-mission rule, using plain values and no scene. SelectLine picks a mission's line,
 * ChooseBuilder picks one of the three builders, and each builder starts from a left clamp and
 * returns a Path whose trenchPoints are indexes into points. Some placements come from the shared
 * random source, so a test that predicts them seeds it, makes the same draws in the same order and
 * seeds it again before building.
 */
#include "battle/BattlefieldLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"

namespace {

using BattlefieldLayout::Path;
using BattlefieldLayout::Settings;
using Data::Difficulty;
using Data::MissionType;
using engine::Vector3;

constexpr Vector3 kClamp{-8.0f, -1.0f, 0.5f};

class BattlefieldLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // Seeding before each test keeps its draws independent of the tests that ran earlier.
        engine::Random::Seed(7);
    }
};

std::vector<float> Xs(const std::vector<Vector3>& points) {
    std::vector<float> xs;
    for (const Vector3& p : points)
        xs.push_back(p.x);
    return xs;
}

std::vector<float> TrenchXs(const Path& path) {
    std::vector<float> xs;
    for (int i : path.trenchPoints)
        xs.push_back(path.points[i].x);
    return xs;
}

// The size assertion leaves only this helper, not the calling test, but it keeps the loop from
// reading past the end of a shorter list.
void ExpectXs(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "at " << i;
}

// The seven-character example: -, T, -, x, -, T, B.
TEST_F(BattlefieldLayoutTest, LineGivesWaypointsTrenchesWireBunkerAndClamp) {
    // Offsets from x0: "-" ends at 2, T has its trench 2.3 in at 4.3 and ends at 4.6, "-" ends at
    // 6.6, x has its wire 2 in at 8.6 and ends at 9.6, "-" ends at 11.6, T has its trench at 13.9
    // and ends at 14.2, B has its bunker 3 in at 17.2 and ends at 18.8. The path ends 2 later, at
    // 20.8.
    const Path path = BattlefieldLayout::BuildFromLine("-T-x-TB", kClamp);
    const float x0 = kClamp.x + 0.2f;
    ExpectXs(Xs(path.points),
             {x0, x0 + 4.0f, x0 + 4.3f, x0 + 4.6f, x0 + 13.6f, x0 + 13.9f, x0 + 14.2f, x0 + 20.8f});
    ExpectXs(TrenchXs(path), {x0 + 4.3f, x0 + 13.9f});
    ExpectXs(Xs(path.wires), {x0 + 8.6f});
    ExpectXs(Xs(path.bunkers), {x0 + 17.2f});
    EXPECT_NEAR(path.rightClamp.x, x0 + 21.0f, 1e-4f);
    // Heights: the path's, the trench point alone lowered by the trench depth; z kept.
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        // A trench adds three waypoints: 0.3 before it, the trench point and 0.3 after it. With
        // the start at index 0 the triples are 1 to 3 and 4 to 6, so the trench points are 2 and
        // 5.
        const bool trench = i == 2 || i == 5;
        EXPECT_FLOAT_EQ(path.points[i].y, trench ? kClamp.y - 0.6f : kClamp.y);
        EXPECT_FLOAT_EQ(path.points[i].z, kClamp.z);
    }
    // Props lie 2 after the start of a "-": at x0 + 2, x0 + 6.6 or x0 + 11.6.
    for (const Vector3& prop : path.props) {
        // Whether a piece gets a prop is drawn at random, so only the places are checked here.
        const float offset = prop.x - x0;
        EXPECT_TRUE(std::abs(offset - 2.0f) < 1e-4f || std::abs(offset - 6.6f) < 1e-4f ||
                    std::abs(offset - 11.6f) < 1e-4f)
            << offset;
    }
}

// The waypoint count is 2 for start and end plus 3 for each trench, so "TT" gives 2 + 3 * 2 = 8
// and a line without trenches still gives 2.
TEST_F(BattlefieldLayoutTest, LineEdgeCases) {
    struct Case {
        std::string line;
        int points;
        int trenches;
    };
    const std::vector<Case> cases = {
        {"", 2, 0},
        {"TT", 8, 2},
        {"--\r", 2, 0},    // a carriage return is skipped
        {"?T!b-t", 5, 1},  // unknown characters (case matters) place nothing
        {std::string(40, 'T'), 2 + 3 * BattlefieldLayout::kMaxTrenches, BattlefieldLayout::kMaxTrenches},
    };
    for (const Case& c : cases) {
        const Path path = BattlefieldLayout::BuildFromLine(c.line, kClamp);
        EXPECT_EQ(static_cast<int>(path.points.size()), c.points) << c.line;
        EXPECT_EQ(static_cast<int>(path.trenchPoints.size()), c.trenches) << c.line;
    }
    // Two trenches 2.6 apart with four waypoints between start and end.
    const Path two = BattlefieldLayout::BuildFromLine("TT", kClamp);
    const float x0 = kClamp.x + 0.2f;
    ExpectXs(TrenchXs(two), {x0 + 2.3f, x0 + 4.9f});
    // An over-long line is cut, so its path stays bounded.
    const Path longLine = BattlefieldLayout::BuildFromLine(std::string(10000, '-'), kClamp);
    // A "-" is 2 long and the end lies 2 after the last one. The tolerance is wider than elsewhere
    // to leave room for float rounding over a long path.
    EXPECT_NEAR(longLine.points.back().x, x0 + 2.0f * BattlefieldLayout::kMaxLineLength + 2.0f, 1e-2f);
}

TEST_F(BattlefieldLayoutTest, PropsFollowTheDrawOfEachOpenGroundPiece) {
    // Each "-" takes exactly one draw and gets a prop when the value is at least 8. Seeding 99
    // again replays the same 50 values for the builder; one extra draw there would shift all the
    // later ones.
    engine::Random::Seed(99);
    std::vector<bool> expected;
    for (int i = 0; i < 50; ++i)
        expected.push_back(engine::Random::Range(0, 10) >= 8);
    engine::Random::Seed(99);
    const Path path = BattlefieldLayout::BuildFromLine(std::string(50, '-'), kClamp);
    std::vector<float> xs;
    for (int i = 0; i < 50; ++i)
        if (expected[i]) xs.push_back(kClamp.x + 0.2f + 2.0f * static_cast<float>(i) + 2.0f);
    ExpectXs(Xs(path.props), xs);
}

// From mission 3 on, the campaign-sized rows fit 3 plus one for each 20 missions already passed:
// 40 gives 3 + 39 / 20 = 4 and 41 gives 3 + 40 / 20 = 5. Mission 296 is an exception with 3, and
// mission 692 takes the custom count, clamped to 0..kMaxTrenches.
TEST_F(BattlefieldLayoutTest, TrenchCountRule) {
    struct Case {
        int mission;
        int customCount;
        int expected;
    };
    const std::vector<Case> cases = {
        {1, 0, 2},
        {2, 0, 2},
        {-5, 0, 2},
        {3, 0, 3},
        {20, 0, 3},
        {21, 0, 4},
        {40, 0, 4},
        {41, 0, 5},
        {296, 0, 3},
        {692, 6, 6},
        {692, -3, 0},
        {692, 500, BattlefieldLayout::kMaxTrenches},
        {100000, 0, BattlefieldLayout::kMaxTrenches},
    };
    for (const Case& c : cases) {
        Settings s;
        s.mission = c.mission;
        s.customTrenchCount = c.customCount;
        EXPECT_EQ(BattlefieldLayout::TrenchCount(s), c.expected) << "mission " << c.mission;
    }
}

// Gaps between consecutive trenches of the count rule (trench distance minus 0.4).
std::vector<float> Gaps(const Path& path) {
    // Trenches 4.9 apart give a gap of 4.5. The loop starts at 1, so fewer than two trenches give
    // an empty list.
    std::vector<float> gaps;
    const std::vector<float> xs = TrenchXs(path);
    for (std::size_t i = 1; i < xs.size(); ++i)
        gaps.push_back(xs[i] - xs[i - 1] - 0.4f);
    return gaps;
}

// Parity decides which width comes first: EASY with four trenches has 8, 4.5, 8 on mission 21 but
// 4.5, 8, 4.5 on mission 22. The MEDIUM and HARD campaign rows also have gaps of 3.5, and the boss
// row has 3 throughout.
TEST_F(BattlefieldLayoutTest, CountRuleGapsByTypeAndDifficulty) {
    struct Case {
        const char* name;
        MissionType type;
        int mission;
        Difficulty difficulty;
        std::vector<float> gaps;
    };
    // Missions 41..60 have 5 trenches, 21..40 have 4, 3..20 three.
    const std::vector<Case> cases = {
        {"easy odd, 4 trenches", MissionType::CAMPAIGN, 21, Difficulty::EASY, {8.0f, 4.5f, 8.0f}},
        {"easy even, 4 trenches", MissionType::CAMPAIGN, 22, Difficulty::EASY, {4.5f, 8.0f, 4.5f}},
        {"easy odd, 3 trenches", MissionType::CAMPAIGN, 5, Difficulty::EASY, {4.5f, 4.5f}},
        {"medium odd", MissionType::CAMPAIGN, 23, Difficulty::MEDIUM, {3.5f, 4.5f, 8.0f}},
        {"hard even", MissionType::CAMPAIGN, 24, Difficulty::HARD, {3.5f, 8.0f, 3.5f}},
        {"hard 3 trenches", MissionType::CAMPAIGN, 5, Difficulty::HARD, {4.5f, 3.5f}},
        {"nightmare", MissionType::CAMPAIGN, 21, Difficulty::NIGHTMARE, {8.0f, 4.5f, 8.0f}},
        {"boss, 5 trenches", MissionType::BOSSES, 42, Difficulty::HARD, {3.0f, 3.0f, 3.0f, 3.0f}},
        {"challenge", MissionType::CHALLENGES, 24, Difficulty::HARD, {4.5f, 8.0f, 4.5f}},
    };
    for (const Case& c : cases) {
        Settings s;
        s.missionType = c.type;
        s.mission = c.mission;
        s.missionDifficulty = c.difficulty;
        bool consecutive = false;
        const Path path = BattlefieldLayout::BuildByCountRule(s, kClamp, consecutive);
        SCOPED_TRACE(c.name);
        ExpectXs(Gaps(path), c.gaps);
    }
}

TEST_F(BattlefieldLayoutTest, CountRulePlacesEndsAndDepth) {
    Settings s;
    s.mission = 1;
    bool consecutive = false;
    const Path path = BattlefieldLayout::BuildByCountRule(s, kClamp, consecutive);
    ASSERT_EQ(path.points.size(), 8u);  // 3n + 2 with n = 2
    const std::vector<float> trenches = TrenchXs(path);
    // Here the path starts at -7.8 and the first trench lies at -3.6. The count rule digs 0.3
    // deep, half the depth of the other two rules.
    EXPECT_NEAR(trenches.front() - path.points.front().x, 4.2f, 1e-4f);
    EXPECT_NEAR(path.points.back().x - trenches.back(), 4.2f, 1e-4f);
    EXPECT_NEAR(path.points.front().x, kClamp.x + 0.2f, 1e-5f);
    EXPECT_NEAR(path.rightClamp.x, path.points.back().x + 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(path.points[path.trenchPoints[0]].y, kClamp.y - 0.3f);
    EXPECT_FALSE(path.setsObstacles);
}

TEST_F(BattlefieldLayoutTest, CustomRuleMediumMapTwoTrenches) {
    Settings s;
    s.missionType = MissionType::CUSTOM;
    s.mission = 692;
    s.mapLength = Data::MapLength::MEDIUM;
    s.customTrenchCount = 2;
    const Path path = BattlefieldLayout::BuildByCustomRule(s, kClamp);
    // A medium map shares 40 of open ground among n + 1 gaps. Each trench adds 0.6 for its two
    // side waypoints, so the path ends at -4.7 + 40 + 2 * 0.6 = 36.5, which is also the right
    // clamp.
    const float g = 40.0f / 3.0f;
    EXPECT_NEAR(path.rightClamp.x, 36.5f, 1e-5f);
    EXPECT_FLOAT_EQ(path.rightClamp.y, kClamp.y);
    ExpectXs(Xs(path.points), {-4.7f, -4.7f + g, -4.4f + g, -4.1f + g, -4.1f + 2 * g, -3.8f + 2 * g,
                               -3.5f + 2 * g, -3.5f + 3 * g});
    EXPECT_FLOAT_EQ(path.points[path.trenchPoints[0]].y, kClamp.y - 0.6f);
    EXPECT_TRUE(path.wires.empty());
    EXPECT_TRUE(path.bunkers.empty());
}

TEST_F(BattlefieldLayoutTest, CustomRuleObstaclesFollowTheSeededSource) {
    Settings s;
    s.missionType = MissionType::CUSTOM;
    s.mission = 692;
    s.mapLength = Data::MapLength::LONG;
    s.customTrenchCount = 5;
    s.difficulty = Difficulty::HARD;
    s.bunkersEnabled = true;
    s.wiresEnabled = true;
    const float g = 60.0f / 6.0f;
    // Repeats the draws expected of the builder: all bunkers first, then all wires, and for each
    // trench the offset before the chance. The offset is drawn even when the chance then rejects
    // the obstacle; skipping it would shift every later draw.
    engine::Random::Seed(1234);
    std::vector<float> bunkerOffsets, wireOffsets;
    std::vector<int> bunkerTrenches, wireTrenches;
    for (int t = 0; t < 5; ++t) {
        const float r = engine::Random::Range(2.5f, g / 2.0f);
        if (engine::Random::Value() <= 0.8f) {
            bunkerOffsets.push_back(r);
            bunkerTrenches.push_back(t);
        }
    }
    for (int t = 0; t < 5; ++t) {
        const float r = engine::Random::Range(g / 2.0f, g);
        if (engine::Random::Value() <= 0.8f) {
            wireOffsets.push_back(r);
            wireTrenches.push_back(t);
        }
    }
    engine::Random::Seed(1234);
    const Path path = BattlefieldLayout::BuildByCustomRule(s, kClamp);
    ASSERT_EQ(path.bunkers.size(), bunkerOffsets.size());
    ASSERT_EQ(path.wires.size(), wireOffsets.size());
    for (std::size_t i = 0; i < bunkerOffsets.size(); ++i) {
        // A rejected trench leaves no entry in path.bunkers, so the recorded trench index, not i,
        // finds the trench that bunker i belongs to.
        const Vector3 trench = path.points[path.trenchPoints[bunkerTrenches[i]]];
        EXPECT_FLOAT_EQ(path.bunkers[i].x, trench.x + bunkerOffsets[i]);
        EXPECT_FLOAT_EQ(path.bunkers[i].y, trench.y);
    }
    for (std::size_t i = 0; i < wireOffsets.size(); ++i) {
        const Vector3 trench = path.points[path.trenchPoints[wireTrenches[i]]];
        EXPECT_FLOAT_EQ(path.wires[i].x, trench.x + wireOffsets[i]);
    }
}

TEST_F(BattlefieldLayoutTest, CustomRuleSurvivesAbsurdTrenchCounts) {
    // The gap is the open ground over n + 1, so an unclamped -1 would divide by zero. Clamped to 0
    // it leaves a path of just a start and an end.
    for (int count : {-1, 0, 1000}) {
        Settings s;
        s.missionType = MissionType::CUSTOM;
        s.mission = 692;
        s.customTrenchCount = count;
        const Path path = BattlefieldLayout::BuildByCustomRule(s, kClamp);
        const int n = std::clamp(count, 0, BattlefieldLayout::kMaxTrenches);
        EXPECT_EQ(static_cast<int>(path.trenchPoints.size()), n);
        EXPECT_EQ(static_cast<int>(path.points.size()), 3 * n + 2);
        for (const Vector3& p : path.points)
            EXPECT_TRUE(std::isfinite(p.x));
    }
}

// Missions count lines from 1, and an empty line keeps its number. Mission 0, negative numbers and
// missions past the last line give the empty string, with which ChooseBuilder goes by the mission
// type.
TEST_F(BattlefieldLayoutTest, LineSelection) {
    struct Case {
        const char* name;
        std::string text;
        int mission;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"absent text", "", 1, ""},
        {"first line", "-T-\nTT\n", 1, "-T-"},
        {"second line", "-T-\nTT\n", 2, "TT"},
        {"short file", "-T-\nTT", 3, ""},
        {"empty line kept", "-T-\n\nTT", 2, ""},
        {"empty line kept, next", "-T-\n\nTT", 3, "TT"},
        {"carriage return dropped", "-T-\r\nTT\r\n", 1, "-T-"},
        {"mission 0", "-T-", 0, ""},
        {"negative mission", "-T-", -4, ""},
        {"over-long line cut", std::string(1000, 'T'), 1,
         std::string(BattlefieldLayout::kMaxLineLength, 'T')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BattlefieldLayout::SelectLine(c.text, c.mission), c.expected) << c.name;
}

TEST_F(BattlefieldLayoutTest, BuilderChoice) {
    using BattlefieldLayout::Builder;
    // A non-empty line wins over the mission type, even for a custom mission.
    EXPECT_EQ(BattlefieldLayout::ChooseBuilder("TT", MissionType::CUSTOM), Builder::Line);
    EXPECT_EQ(BattlefieldLayout::ChooseBuilder("", MissionType::CUSTOM), Builder::CustomRule);
    EXPECT_EQ(BattlefieldLayout::ChooseBuilder("", MissionType::CAMPAIGN), Builder::CountRule);
    EXPECT_EQ(BattlefieldLayout::ChooseBuilder("", MissionType::BOSSES), Builder::CountRule);
}

}  // namespace
