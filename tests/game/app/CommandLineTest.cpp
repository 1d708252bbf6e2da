/*
 * Checks how CommandLine::Parse turns arguments into fields, and that a refused list gives no
 * result but an error text naming the cause. The argument lists hold no program name.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include "data/Config.h"

TEST(CommandLine, ParsesEveryOption) {
    std::string error;
    auto cl = CommandLine::Parse({"--headless", "--frames", "120", "--seed", "7", "--data-dir", "/tmp/d",
                                  "--assets", "/tmp/a", "--screenshot", "out.png", "--window", "1600x900",
                                  "--status-file", "s.json", "--screenshot-on-signal", "shots"},
                                 error);
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->frames, 120);
    EXPECT_EQ(cl->seed.value(), 7u);
    EXPECT_EQ(cl->dataDir, "/tmp/d");
    EXPECT_EQ(cl->assetsDir, "/tmp/a");
    EXPECT_EQ(cl->screenshot, "out.png");
    EXPECT_EQ(cl->windowWidth, 1600);
    EXPECT_EQ(cl->windowHeight, 900);
    EXPECT_EQ(cl->statusFile, "s.json");
    EXPECT_EQ(cl->screenshotOnSignal, "shots");
}

TEST(CommandLine, RejectsBadInputWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        // Only part of the expected message, so the rest of its wording can change freely.
        const char* fragment;
    };
    // A missing value and an empty one give different messages. Numbers must be whole: "1x" is
    // refused, not read as 1. The size 10x10 is well formed and still refused, so the values are
    // checked as well as the format.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "--frames takes"},
        {{"--frames", "-3"}, "--frames takes"},
        {{"--seed", "1x"}, "--seed takes"},
        {{"--screenshot", ""}, "--screenshot needs"},
        {{"--window", "1280"}, "--window takes"},
        {{"--window", "1280x"}, "--window takes"},
        {{"--window", "10x10"}, "--window takes"},
        {{"--window", "x720"}, "--window takes"},
        {{"--status-file", ""}, "--status-file needs"},
        {{"--screenshot-on-signal"}, "needs a value"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

TEST(CommandLine, ThePerformanceTestIsOnlyInDevelopmentBuilds) {
    std::string error;
    auto cl = CommandLine::Parse({"--performance-test"}, error);
    // One branch runs per build, so covering both takes a development build and another kind.
    if (__Config::IsDevelopment()) {
        ASSERT_TRUE(cl) << error;
        EXPECT_TRUE(cl->performanceTest);
    } else {
        EXPECT_FALSE(cl);
        EXPECT_NE(error.find("only in development builds"), std::string::npos) << error;
    }
}
