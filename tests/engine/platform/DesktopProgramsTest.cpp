// The desktop programs behind links and notifications, run for real: fake programs in a temporary
// folder stand first on the program search path and record the arguments they were given.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/DesktopNotifications.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Spawn.h"
#include "engine/storage/Prefs.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/EngineTest.h"

namespace {

using Args = std::vector<std::string>;
using Clock = engine::LocalNotifications::Clock;

// Outside text a shell would act on, and option-like words a program would take as options.
const std::string kHostile = "--version; touch \"$HOME/pwned\" `id` $(id) | & > x\n'\"";

class DesktopProgramsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Open(data.Path());
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) _runtime = runtime;
        engine::SetProgramSearchPath(bin.Path().string());
    }
    void TearDown() override {
        engine::WaitForStartedPrograms();
        engine::SetProgramSearchPath(std::nullopt);
        if (_runtime)
            setenv("XDG_RUNTIME_DIR", _runtime->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        engine::Prefs::Close();
        EngineTest::TearDown();
    }

    // A program that appends its arguments to `<name>.calls`: each NUL-terminated, each call
    // ended by a 0x01 byte.
    void Fake(const std::string& name, int exitStatus = 0) const {
        bin.Write(name,
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done >> \"$0.calls\"\n"
                  "printf '\\001' >> \"$0.calls\"\nexit " +
                      std::to_string(exitStatus) + "\n");
        std::filesystem::permissions(bin.Path() / name, std::filesystem::perms::owner_all);
    }
    // Every call of the fake, in order, once the programs started have ended.
    std::vector<Args> Calls(const std::string& name) const {
        engine::WaitForStartedPrograms();
        std::vector<Args> calls;
        Args current;
        std::string arg;
        for (char c : bin.Read(name + ".calls")) {
            if (c == '\0') {
                current.push_back(arg);
                arg.clear();
            } else if (c == '\001') {
                calls.push_back(current);
                current.clear();
            } else {
                arg += c;
            }
        }
        return calls;
    }
    static engine::LocalNotifications::Notification Note(Clock::time_point when) {
        engine::LocalNotifications::Notification n;
        n.title = kHostile;
        n.text = "-x " + kHostile;
        n.largeIcon = "notif_icon_large";
        n.fireTime = when;
        return n;
    }
    static Args NotifyArgs() {
        return {"--app-name=Mud Front", "--icon=notif_icon_large", "--", kHostile, "-x " + kHostile};
    }

    testing_storage::TempFolder bin, data;
    // Both fixed, so no test depends on the clock.
    const Clock::time_point past = Clock::time_point{} + std::chrono::seconds(1);
    const Clock::time_point future = Clock::from_time_t(4102444800);  // 2100-01-01

private:
    std::optional<std::string> _runtime;
};

TEST_F(DesktopProgramsTest, LinksGoToTheOpenerAsOneArgument) {
    Fake("xdg-open");
    engine::DesktopLinkOpener opener;
    const std::string url = "https://example.org/a b?q=" + kHostile;
    engine::LogCapture log;
    EXPECT_TRUE(opener.Open(url));
    // Not web addresses: the opener would run a local file or take them as its options.
    for (const char* refused : {"file:///etc/passwd", "--help", "/usr/bin/xterm", "javascript:alert(1)"})
        EXPECT_FALSE(opener.Open(refused)) << refused;
    EXPECT_EQ(Calls("xdg-open"), std::vector<Args>{{url}});
    EXPECT_FALSE(log.Contains(kHostile)) << "the address's query is never logged";
}

TEST_F(DesktopProgramsTest, NotificationsPassTheirTextAsSeparateArguments) {
    for (const char* name : {"notify-send", "systemd-run", "systemctl"})
        Fake(name);
    setenv("XDG_RUNTIME_DIR", data.Path().c_str(), 1);
    ASSERT_TRUE(engine::DesktopNotifications::HasUserScheduler());
    engine::DesktopNotifications notifications;

    // Due already: shown at once. Due later: a transient user timer that shows it.
    const int now = notifications.Send(Note(past));
    const int later = notifications.Send(Note(future));
    ASSERT_GE(now, 0);
    ASSERT_GE(later, 0);
    EXPECT_EQ(notifications.CheckStatus(now), engine::LocalNotifications::Delivered);
    EXPECT_EQ(notifications.CheckStatus(later), engine::LocalNotifications::Scheduled);
    EXPECT_EQ(Calls("notify-send"), std::vector<Args>{NotifyArgs()});

    const std::vector<Args> timers = Calls("systemd-run");
    ASSERT_EQ(timers.size(), 1u);
    const Args& t = timers[0];
    const std::string unit = "mudfront-notification-" + std::to_string(later);
    ASSERT_GE(t.size(), 6u);
    EXPECT_EQ(Args(t.begin(), t.begin() + 4), (Args{"--user", "--quiet", "--collect", "--unit=" + unit}));
    // The local time of the due moment, "YYYY-MM-DD HH:MM:SS", in the same argument.
    EXPECT_TRUE(t[4].rfind("--on-calendar=", 0) == 0 && t[4].size() == 14 + 19) << t[4];
    Args shown{"notify-send"};
    for (const std::string& a : NotifyArgs())
        shown.push_back(a);
    EXPECT_EQ(Args(t.begin() + 5, t.end()), shown);

    notifications.Cancel(later);
    EXPECT_EQ(Calls("systemctl"), (std::vector<Args>{{"--user", "stop", unit + ".timer"}}));
    EXPECT_EQ(notifications.CheckStatus(later), engine::LocalNotifications::Unknown);
}

TEST_F(DesktopProgramsTest, ATimerTheSchedulerRefusesWaitsInTheRunningGame) {
    Fake("notify-send");
    Fake("systemd-run", 1);  // e.g. no user session bus
    setenv("XDG_RUNTIME_DIR", data.Path().c_str(), 1);
    engine::LogCapture log;
    engine::DesktopNotifications notifications;

    const int later = notifications.Send(Note(future));
    EXPECT_GE(later, 0);
    EXPECT_EQ(Calls("systemd-run").size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "systemd-run exited with 1"));
    EXPECT_TRUE(log.Contains("shows only while the game runs"));
    EXPECT_EQ(notifications.CheckStatus(later), engine::LocalNotifications::Scheduled);
    notifications.Cancel(later);
}

TEST_F(DesktopProgramsTest, MissingProgramsAreLoggedAndFallBack) {
    setenv("XDG_RUNTIME_DIR", data.Path().c_str(), 1);
    engine::LogCapture log;
    engine::DesktopNotifications notifications;

    // Nothing installed: the link opens nothing and says why; notifications are not shown, said once.
    EXPECT_FALSE(engine::DesktopLinkOpener().Open("https://example.org/"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "xdg-open"));
    EXPECT_EQ(notifications.Send(Note(past)), -3);
    EXPECT_EQ(notifications.Send(Note(future)), -3);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "notify-send is missing"));

    // A notifier without a user scheduler: a later notification waits in the running game.
    Fake("notify-send");
    EXPECT_FALSE(engine::DesktopNotifications::HasUserScheduler());
    notifications.RegisterChannel({"channel", "Local Notification", "Generic notifications", 4});
    EXPECT_TRUE(log.Contains("(while running)"));
    const int later = notifications.Send(Note(future));
    EXPECT_GE(later, 0);
    EXPECT_EQ(notifications.CheckStatus(later), engine::LocalNotifications::Scheduled);
    EXPECT_TRUE(Calls("notify-send").empty());
    EXPECT_TRUE(Calls("systemd-run").empty());
    notifications.Cancel(later);
}

}  // namespace
