/*
 * Start brings the scheduled local notifications in line with the records in Items. It first
 * reports a clicked notification to analytics, then cancels delivered ones and pending lapse ones,
 * and last schedules what is missing. One preference per record links these steps: 0 or more is
 * the id given by the service, -1 means never registered and -2 means cancelled.
 */
#include "services/LocalNotificationController.h"

#include <cmath>
#include <ctime>
#include <string>

#include "data/Items.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "services/AnalyticsController.h"

namespace {

// Replaces the clock in Start while it holds a value; nullopt brings the real time back.
std::optional<LocalNotificationController::Clock::time_point> pinnedNow;

std::string Key(int itemId) {
    return "ln_" + std::to_string(itemId);
}

constexpr const char* kChannel = "notification_channel";

}  // namespace

void LocalNotificationController::SetNowForTests(std::optional<Clock::time_point> now) {
    pinnedNow = now;
}

std::optional<LocalNotificationController::Clock::time_point> LocalNotificationController::FireTime(
    const Data::LocalNotificationData& record, Clock::time_point now) {
    const double time = record.time;
    if (!std::isfinite(time)) return std::nullopt;
    // Here time is a count of minutes from now: 90.5 gives 5430 seconds. Negative values and those
    // above 5270400 minutes, ten years of 366 days, are refused.
    if (record.isLapseNotification || record.isTimeFromInstall) {
        if (time < 0 || time > 60.0 * 24 * 366 * 10) return std::nullopt;
        return now + std::chrono::seconds(static_cast<long long>(std::llround(time * 60.0)));
    }
    // Otherwise time is a clock time written as hour.minute: 18.30 gives 18 and 30, while 18.75 is
    // refused because there is no minute 75. The minute has to be rounded since 18.30 has no exact
    // binary form.
    const double hour = std::floor(time);
    // Halves go to the even neighbour, as the default rounding mode does.
    const double minute = std::nearbyint((time - hour) * 100.0);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || record.day < 0 || record.day > 3660)
        return std::nullopt;
    const std::time_t t = Clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = static_cast<int>(hour);
    local.tm_min = static_cast<int>(minute);
    local.tm_sec = 0;
    local.tm_mday += record.day;  // mktime carries into the month and year
    // Lets mktime work out daylight saving for the target day; today's setting could shift the
    // hour.
    local.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&local));
}

std::map<int, int> LocalNotificationController::GetRegisteredNotifications() const {
    std::map<int, int> registered;
    if (Items::instance == nullptr) return registered;
    for (const auto& record : Items::instance->GetAllLocalNotificationItems()) {
        const int value = engine::Prefs::GetInt(Key(record.itemId), -1);
        // A value of -2 is included too, unlike in IsNotificationRegistered, which accepts only 0
        // or more.
        if (value != -1) registered[record.itemId] = value;
    }
    return registered;
}

bool LocalNotificationController::IsNotificationRegistered(int itemId) const {
    return engine::Prefs::GetInt(Key(itemId), -1) >= 0;
}

int LocalNotificationController::RegisterNotification(const std::string& title, const std::string& text,
                                                      Clock::time_point fireTime) {
    engine::LocalNotifications* service = engine::LocalNotifications::Current();
    if (service == nullptr) return -3;
    engine::LocalNotifications::Notification n;
    n.title = title;
    n.text = text;
    n.smallIcon = "notif_icon_small";
    n.largeIcon = "notif_icon_large";
    n.fireTime = fireTime;
    n.channel = kChannel;
    return service->Send(n);
}

// Stores the id only; the other overload sends the notification and stores nothing, so Start calls
// both in turn.
void LocalNotificationController::RegisterNotification(int id, int itemId) {
    engine::Prefs::SetInt(Key(itemId), id);
}

void LocalNotificationController::UnRegisterNotification(int itemId) {
    engine::Prefs::SetInt(Key(itemId), -2);
}

void LocalNotificationController::Start() {
    engine::LocalNotifications* service = engine::LocalNotifications::Current();
    if (service == nullptr || Items::instance == nullptr) return;
    // This copy keeps the ids as they were, so changes to the preferences below do not disturb the
    // loops.
    const std::map<int, int> registered = GetRegisteredNotifications();

    if (const auto intent = service->LastIntent()) {
        engine::Log::Info("from notif click: " + intent->text);
        for (const auto& [recordId, storedId] : registered) {
            if (storedId != intent->id) continue;
            if (const auto* record = Items::instance->GetLocalNotificationItem(recordId)) {
                if (!record->analyticsEventName.empty())
                    AnalyticsController::Track(record->analyticsEventName);
            }
            break;
        }
    }

    // Registered before the sends below, which name this channel.
    service->RegisterChannel({kChannel, "Local Notification", "Generic notifications", 4});

    for (const auto& [recordId, storedId] : registered) {
        const auto* record = Items::instance->GetLocalNotificationItem(recordId);
        // The app is running again, so a pending lapse notification is withdrawn here and
        // scheduled anew further down, counted from this start.
        if (record != nullptr && record->isLapseNotification &&
            service->CheckStatus(storedId) == engine::LocalNotifications::Scheduled) {
            service->Cancel(storedId);
            UnRegisterNotification(recordId);
        }
        if (service->CheckStatus(storedId) == engine::LocalNotifications::Delivered) {
            service->Cancel(storedId);
            UnRegisterNotification(recordId);
        }
    }

    const Clock::time_point now = pinnedNow.value_or(Clock::now());
    for (const auto& record : Items::instance->GetAllLocalNotificationItems()) {
        // Read again, because the loop above may have written -2.
        const int stored = engine::Prefs::GetInt(Key(record.itemId), -1);
        if (stored >= 0) continue;
        // A lapse record is scheduled again after any negative value, but another record only
        // after -1, so once it is delivered and marked -2 it does not come back.
        if (!record.isLapseNotification && stored < -1) continue;
        const auto fireTime = FireTime(record, now);
        if (!fireTime) {
            engine::Log::Warning("Local notification " + std::to_string(record.itemId) +
                                 " has no valid time; it is not scheduled");
            continue;
        }
        const int id = RegisterNotification(record.name, record.description, *fireTime);
        if (id >= 0)
            engine::Log::Info("local notification registered: " + (record.analyticsEventName.empty()
                                                                       ? std::string("(no event name)")
                                                                       : record.analyticsEventName));
        // A negative result is stored as well; -1 reads as never registered, so the next start
        // tries again.
        RegisterNotification(id, record.itemId);
    }
}
