#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/engine/storage/TempFolder.h"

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

namespace {

std::string ReadStream(std::FILE* stream) {
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    char buf[256];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, stream))
        text.append(buf, n);
    return text;
}

}  // namespace

TEST(Log, TerminalShowsWarningsErrorsAndStepsUnlessVerbose) {
    std::FILE* terminal = std::tmpfile();
    ASSERT_NE(terminal, nullptr);
    Log::SetTerminal(terminal);
    Log::SetEcho(true);
    Log::Info("listdata 1");
    Log::Step("Start-up: begins");
    Log::Warning("careful");
    Log::Error("broken");
    Log::SetVerbose(true);
    Log::Info("listdata 2");
    Log::SetVerbose(false);
    Log::SetEcho(false);
    Log::Error("silenced");
    Log::SetTerminal(nullptr);
    EXPECT_EQ(ReadStream(terminal), "Start-up: begins\nwarning: careful\nerror: broken\nlistdata 2\n");
    std::fclose(terminal);
}

TEST(Log, FileTakesEveryLineAndKeepsThePreviousRunAsDotOne) {
    Log::SetEcho(false);
    testing_storage::TempFolder folder;
    const auto path = folder.Path() / "mudfront.log";
    ASSERT_TRUE(Log::OpenFile(path));
    Log::Info("first run");
    Log::Warning("first warning");
    Log::CloseFile();
    EXPECT_EQ(folder.Read("mudfront.log"), "first run\nwarning: first warning\n");

    for (const char* run : {"second run", "third run"}) {
        ASSERT_TRUE(Log::OpenFile(path));
        Log::Step(run);
        Log::CloseFile();
    }
    EXPECT_EQ(folder.Read("mudfront.log"), "third run\n");
    EXPECT_EQ(folder.Read("mudfront.log.1"), "second run\n");  // one generation only
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"mudfront.log", "mudfront.log.1"}));

    // A folder that cannot take the file: the run goes on without one.
    LogCapture capture;
    EXPECT_FALSE(Log::OpenFile(folder.Path() / "missing" / "mudfront.log"));
    EXPECT_FALSE(Log::IsFileOpen());
    EXPECT_EQ(capture.Warnings(), 1);
    Log::SetEcho(true);
}
