#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

// The local-notification service: one channel, notifications scheduled for a wall-clock time.
class LocalNotifications {
public:
    using Clock = std::chrono::system_clock;

    enum Status { Unknown = 0, Scheduled = 1, Delivered = 2 };

    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        int importance = 0;
    };
    struct Notification {
        std::string title;
        std::string text;
        std::string smallIcon;
        std::string largeIcon;
        Clock::time_point fireTime;
        std::string channel;
    };
    struct Intent {
        int id = -1;
        std::string text;  // readable form of what was tapped
    };

    virtual ~LocalNotifications() = default;

    virtual std::optional<Intent> LastIntent() = 0;
    virtual void RegisterChannel(const Channel& channel) = 0;
    // The id the service gives; negative when it refused.
    virtual int Send(const Notification& notification) = 0;
    virtual int CheckStatus(int id) = 0;
    virtual void Cancel(int id) = 0;

    static LocalNotifications* Current() { return _current; }
    static void SetCurrent(LocalNotifications* service) { _current = service; }

private:
    static inline LocalNotifications* _current = nullptr;
};

}  // namespace engine
