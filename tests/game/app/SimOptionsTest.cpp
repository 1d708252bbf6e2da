/*
 * Feeds argument lists to SimOptions::Parse and checks both outcomes: a result holding the parsed
 * values and the defaults, or an empty result with a message in the error string. The tests of
 * accepted input read fields of the returned options. The table of rejected input looks for a
 * fragment of the message, so the rest of its wording can change without breaking a test.
 */
#include "app/SimOptions.h"

#include <gtest/gtest.h>

using Mode = SimOptions::Mode;

TEST(SimOptions, ParsesWhatToPlayAndHowOften) {
    struct Case {
        std::vector<std::string> args;
        Mode mode;
        int mission, bossId, from, to, battles;
        std::uint64_t seed;
        double timeLimit;
    };
    // Rows spell out the whole result, so an option that disturbs an unrelated field fails too:
    // `--boss 296` has to leave mission at 1 and battles at 1. The row without arguments pins the
    // defaults, and `7..7` shows that a range may start and end on the same mission.
    const Case cases[] = {
        {{}, Mode::Mission, 1, 0, 1, 1, 1, 1, 1200.0},
        {{"--mission", "42", "--battles", "5", "--seed", "9"}, Mode::Mission, 42, 0, 1, 1, 5, 9, 1200.0},
        {{"--boss", "296", "--time-limit", "30.5"}, Mode::Boss, 1, 296, 1, 1, 1, 1, 30.5},
        {{"--campaign", "1..168", "--battles", "5"}, Mode::Campaign, 1, 0, 1, 168, 5, 1, 1200.0},
        {{"--campaign", "7..7"}, Mode::Campaign, 1, 0, 7, 7, 1, 1, 1200.0},
        {{"--custom"}, Mode::Custom, 1, 0, 1, 1, 1, 1, 1200.0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto o = SimOptions::Parse(c.args, error);
        // ASSERT rather than EXPECT, because the lines below dereference the result and must not
        // run on an empty one.
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->mode, c.mode);
        EXPECT_EQ(o->mission, c.mission);
        EXPECT_EQ(o->bossId, c.bossId);
        EXPECT_EQ(o->from, c.from);
        EXPECT_EQ(o->to, c.to);
        EXPECT_EQ(o->battles, c.battles);
        EXPECT_EQ(o->seed, c.seed);
        EXPECT_DOUBLE_EQ(o->timeLimit, c.timeLimit);
    }
}

TEST(SimOptions, WorkerProcessesAreOneUnlessAsked) {
    std::string error;
    const auto none = SimOptions::Parse({}, error);
    ASSERT_TRUE(none) << error;
    EXPECT_EQ(none->jobs, 1);
    const auto eight = SimOptions::Parse({"--campaign", "1..168", "--jobs", "8"}, error);
    ASSERT_TRUE(eight) << error;
    EXPECT_EQ(eight->jobs, 8);
}

TEST(SimOptions, SnapshotsAreOffUnlessAsked) {
    std::string error;
    const auto none = SimOptions::Parse({}, error);
    ASSERT_TRUE(none) << error;
    // A period of zero is the off state, so a caller can test the number itself without a separate
    // flag.
    EXPECT_EQ(none->statusPeriod, 0.0);
    EXPECT_FALSE(none->statusUnits);
    const auto some = SimOptions::Parse({"--status", "30", "--status-units"}, error);
    ASSERT_TRUE(some) << error;
    EXPECT_DOUBLE_EQ(some->statusPeriod, 30.0);
    EXPECT_TRUE(some->statusUnits);
}

TEST(SimOptions, ParsesTheCustomBattleSettings) {
    std::string error;
    // `--bunkers` takes no value, so the `--wires` right after it has to be read as an option of
    // its own.
    const auto o =
        SimOptions::Parse({"--custom", "--difficulty", "NIGHTMARE", "--map-length", "LONG", "--ai",
                           "DEFENSIVE", "--trenches", "5", "--troops", "56,57,644", "--bunkers", "--wires",
                           "--morale", "90", "--background", "BG_3", "--layout", "TT-x"},
                          error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->custom.difficulty, Data::Difficulty::NIGHTMARE);
    EXPECT_EQ(o->custom.mapLength, Data::MapLength::LONG);
    EXPECT_EQ(o->custom.aiSetting, Data::AISetting::DEFENSIVE);
    EXPECT_EQ(o->custom.trenchCount, 5);
    EXPECT_EQ(o->custom.troops, (std::vector<int>{56, 57, 644}));
    EXPECT_TRUE(o->custom.bunkers);
    EXPECT_TRUE(o->custom.wires);
    EXPECT_EQ(o->custom.morale, 90);
    EXPECT_EQ(o->custom.background, "BG_3");
    EXPECT_EQ(o->custom.layout, "TT-x");
}

TEST(SimOptions, RejectsBadInputWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // The rows sit on the edges of what is accepted. `12a` must not be read as 12, and `56,,57`
    // must not lose its empty item. A NaN compares false with everything, so a plain `value <= 0`
    // check would let it through.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--mission"}, "needs a value"},
        {{"--mission", "0"}, "--mission takes"},
        {{"--mission", "12a"}, "--mission takes"},
        {{"--campaign", "5..3"}, "--campaign takes"},
        {{"--campaign", "1-5"}, "--campaign takes"},
        {{"--campaign", "..5"}, "--campaign takes"},
        {{"--mission", "3", "--boss", "296"}, "choose one of"},
        {{"--battles", "0"}, "--battles takes"},
        {{"--seed", "-1"}, "--seed takes"},
        {{"--jobs", "0"}, "--jobs takes"},
        {{"--jobs", "x"}, "--jobs takes"},
        {{"--time-limit", "0"}, "--time-limit takes"},
        {{"--time-limit", "nan"}, "--time-limit takes"},
        {{"--time-limit", "inf"}, "--time-limit takes"},
        {{"--status", "-3"}, "--status takes"},
        {{"--status"}, "needs a value"},
        {{"--troops", "56,,57"}, "--troops takes"},
        {{"--troops", "56,-2"}, "--troops takes"},
        {{"--difficulty", "easy"}, "--difficulty takes"},
        {{"--trenches", "11"}, "--trenches takes"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Naming the case by args[0] relies on no row having an empty argument list.
        EXPECT_FALSE(SimOptions::Parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}
