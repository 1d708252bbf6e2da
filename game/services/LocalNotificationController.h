#pragma once

#include <map>
#include <optional>

#include "data/TextRecords.h"
#include "engine/core/Component.h"
#include "engine/platform/LocalNotifications.h"

// Schedules the configuration's local notifications once per start. Each record's notification
// id is kept in the preference "ln_" + record id (-1 never scheduled, -2 finished).
class LocalNotificationController : public engine::Component {
public:
    using Clock = engine::LocalNotifications::Clock;

    std::map<int, int> GetRegisteredNotifications() const;
    bool IsNotificationRegistered(int itemId) const;
    int RegisterNotification(const std::string& title, const std::string& text, Clock::time_point fireTime);
    void RegisterNotification(int id, int itemId);
    void UnRegisterNotification(int itemId);

    // When the record's notification is due if first scheduled at `now` (local time); nothing for
    // a record whose time is not a valid time.
    static std::optional<Clock::time_point> FireTime(const Data::LocalNotificationData& record,
                                                     Clock::time_point now);

    // The clock used for scheduling; tests pin it.
    static void SetNowForTests(std::optional<Clock::time_point> now);

protected:
    void Start() override;
};
