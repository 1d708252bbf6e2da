#include "engine/log/Log.h"

#include <gtest/gtest.h>

using engine::Log;
using engine::LogCapture;
using engine::LogType;

TEST(Log, CaptureSeesLinesWithTheirTypesAndRaisesTheMessageEvent) {
    Log::SetEcho(false);
    LogCapture capture;
    int raised = 0;
    auto h = Log::MessageReceived().Add([&](const std::string&, const std::string&, LogType) { ++raised; });
    Log::Info("hello");
    Log::Warning("careful");
    Log::Error("broken thing");
    Log::MessageReceived().Remove(h);
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(capture.Count(LogType::Info), 1);
    EXPECT_EQ(capture.Warnings(), 1);
    EXPECT_EQ(capture.Errors(), 1);
    EXPECT_TRUE(capture.Contains(LogType::Error, "broken"));
    EXPECT_FALSE(capture.Contains(LogType::Info, "broken"));
    Log::SetEcho(true);
}

TEST(Log, CaptureStopsListeningWhenDestroyed) {
    Log::SetEcho(false);
    {
        LogCapture capture;
        Log::Info("inside");
        EXPECT_EQ(capture.Entries().size(), 1u);
    }
    EXPECT_FALSE(Log::MessageReceived().HasListeners());
    Log::SetEcho(true);
}
