/*
 * Checks when local notifications fall due and what the controller does with them over several app
 * starts. The controller turns each data record into a fire time, sends it to the phone service
 * and keeps the returned id in the preferences under the record's id. A later start looks up that
 * id and decides whether to leave, replace or finish the notification. The recording service and
 * the preferences outlive the engine reset between starts, and a fixed current time makes the
 * results repeatable.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/storage/Prefs.h"
#include "game/progress/StoreFixture.h"
#include "services/LocalNotificationController.h"

namespace {

using Clock = LocalNotificationController::Clock;

// The tm structure counts years from 1900 and months from 0. A daylight saving flag of -1 lets
// mktime decide whether it applies on that date.
Clock::time_point Local(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&t));
}

Data::LocalNotificationData Record(int id, float time, int day, bool lapse = false,
                                   bool fromInstall = false) {
    Data::LocalNotificationData r;
    r.itemId = id;
    r.time = time;
    r.day = day;
    r.isLapseNotification = lapse;
    r.isTimeFromInstall = fromInstall;
    r.name = "Title " + std::to_string(id);
    r.description = "Text";
    // Record 3 has no event name, which the scheduling test uses to check the text logged in its
    // place.
    r.analyticsEventName = id == 3 ? "" : "notif_" + std::to_string(id);
    return r;
}

TEST(LocalNotificationTimeTest, ClockTimesCrossMidnightAndMonthEnds) {
    struct Case {
        float time;
        int day;
        Clock::time_point now;
        std::optional<Clock::time_point> due;
    };
    // The digits after the point are minutes in two places: 9.05 is 9:05 and 18.3 is 18:30. So
    // 18.6 would be minute 60 and gives no value, like hour 24 and a negative time. Days are added
    // on the calendar, so 31 January plus 2 is 2 February.
    const std::vector<Case> cases{
        {9.05f, 2, Local(2026, 3, 10, 20, 0), Local(2026, 3, 12, 9, 5)},
        {0.10f, 1, Local(2026, 3, 10, 23, 50), Local(2026, 3, 11, 0, 10)},
        {18.3f, 0, Local(2026, 3, 10, 20, 0), Local(2026, 3, 10, 18, 30)},  // already passed today
        {9.05f, 2, Local(2026, 1, 31, 20, 0), Local(2026, 2, 2, 9, 5)},
        {23.59f, 1, Local(2026, 12, 31, 12, 0), Local(2027, 1, 1, 23, 59)},
        {18.6f, 0, Local(2026, 3, 10, 20, 0), std::nullopt},
        {24.0f, 0, Local(2026, 3, 10, 20, 0), std::nullopt},
        {-1.0f, 0, Local(2026, 3, 10, 20, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " +" << c.day);
        EXPECT_EQ(LocalNotificationController::FireTime(Record(1, c.time, c.day), c.now), c.due);
    }
    const auto now = Local(2026, 3, 10, 20, 0);
    // For a lapse record the time is a number of minutes from now: 1440 minutes are 24 hours.
    EXPECT_EQ(LocalNotificationController::FireTime(Record(1, 1440, 0, true), now),
              now + std::chrono::hours(24));
}

// The phone service as a test sees it: ids in order, statuses set by the test.
class RecordingNotifications : public engine::LocalNotifications {
public:
    std::vector<Notification> sent;
    std::map<int, int> status;
    std::vector<int> cancelled;
    std::optional<Intent> intent;
    std::optional<Intent> LastIntent() override { return intent; }
    void RegisterChannel(const Channel&) override {}
    int Send(const Notification& n) override {
        sent.push_back(n);
        // Ids rise from 100 and are not reused, so an id tells which call to Send it came from.
        const int id = nextId++;
        status[id] = Scheduled;
        return id;
    }
    // Tests for the key first, because indexing the map with an unknown id would insert an entry.
    int CheckStatus(int id) override { return status.contains(id) ? status[id] : Unknown; }
    void Cancel(int id) override { cancelled.push_back(id); }
    int nextId = 100;
};

class LocalNotificationTest : public storetest::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::LocalNotifications::SetCurrent(&service);
        // The controller is given 20:00 on 10 March 2026 as the current time, so the expected
        // dates do not depend on the day of the run.
        LocalNotificationController::SetNowForTests(Local(2026, 3, 10, 20, 0));
    }
    void TearDown() override {
        LocalNotificationController::SetNowForTests(std::nullopt);
        engine::LocalNotifications::SetCurrent(nullptr);
        StoreTest::TearDown();
    }
    void StartApp() {
        // Resetting the engine plays the restart of the app. The service is a fixture member and
        // keeps its ids and statuses.
        ResetEngine();
        engine::GameObject::Create("notifications")->AddComponent<LocalNotificationController>();
        Step();
    }
    RecordingNotifications service;
};

TEST_F(LocalNotificationTest, SchedulesOncePerStartSkipsInvalidTimesAndReschedulesLapses) {
    // One record for each path: a lapse, a time with minute 75 that must be skipped, a clock time
    // without an event name, and a time counted from the install.
    items._localNotificationItems->push_back(Record(1, 1440, 0, true));
    items._localNotificationItems->push_back(Record(2, 18.75f, 0));  // no such minute
    items._localNotificationItems->push_back(Record(3, 9.05f, 2));   // no event name
    items._localNotificationItems->push_back(Record(4, 60, 0, false, true));
    engine::LogCapture log;
    StartApp();
    ASSERT_EQ(service.sent.size(), 3u);
    // Record 2 was skipped, so the second notification sent is record 3: two days on at 9:05.
    EXPECT_EQ(service.sent[1].fireTime, Local(2026, 3, 12, 9, 5));
    EXPECT_EQ(service.sent[1].channel, "notification_channel");
    EXPECT_EQ(engine::Prefs::GetInt("ln_1"), 100);
    // The default of -1 comes back, so nothing was stored for the skipped record.
    EXPECT_EQ(engine::Prefs::GetInt("ln_2", -1), -1);
    EXPECT_EQ(engine::Prefs::GetInt("ln_3"), 101);
    EXPECT_EQ(engine::Prefs::GetInt("ln_4"), 102);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "notification 2 has no valid time"));
    EXPECT_TRUE(log.Contains("local notification registered: (no event name)"));

    // Next start: the lapse one is taken back and scheduled anew; the delivered one finishes.
    service.status[102] = engine::LocalNotifications::Delivered;
    service.sent.clear();
    StartApp();
    // 100 is the lapse notification being replaced and 102 is the delivered one being cleared. 101
    // is still scheduled and is left alone.
    EXPECT_EQ(service.cancelled, (std::vector<int>{100, 102}));
    ASSERT_EQ(service.sent.size(), 1u);
    EXPECT_EQ(service.sent[0].title, "Title 1");
    EXPECT_EQ(engine::Prefs::GetInt("ln_1"), 103);
    EXPECT_EQ(engine::Prefs::GetInt("ln_3"), 101);
    // The value -2 marks a finished notification. The next start sends one notification again, so
    // record 4 is not repeated.
    EXPECT_EQ(engine::Prefs::GetInt("ln_4"), -2);
    service.sent.clear();
    StartApp();
    EXPECT_EQ(service.sent.size(), 1u);
}

}  // namespace
