/*
 * Turns a notification into a notify-send command that runs at once when already due, else from a
 * systemd user timer, else from an in-game timer. Ids come from a counter in the preferences. The
 * same id names the stored due time, the timer unit and the in-game entry, which is how a later
 * status check or cancel finds the notification again, even in another run of the game.
 */
#include "engine/platform/DesktopNotifications.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/log/Log.h"
#include "engine/platform/Spawn.h"
#include "engine/storage/Prefs.h"

namespace engine {

namespace {

std::string DueKey(int id) {
    return "notif_due_" + std::to_string(id);
}
std::string UnitName(int id) {
    return "mudfront-notification-" + std::to_string(id);
}

long long ToSeconds(LocalNotifications::Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// The "--" ends the options, so a title or text that starts with a dash is shown and not parsed as
// a flag.
std::vector<std::string> NotifyCommand(const LocalNotifications::Notification& n) {
    return {"notify-send", "--app-name=Mud Front", "--icon=" + n.largeIcon, "--", n.title, n.text};
}

}  // namespace

// Looks only for signs of a user manager; Send still has to cope with a systemd-run that fails.
bool DesktopNotifications::HasUserScheduler() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && *runtime != '\0' && ProgramExists("systemd-run");
}

void DesktopNotifications::RegisterChannel(const Channel& channel) {
    Log::Info("Notification channel " + channel.id +
              (HasUserScheduler() ? " (user timers)" : " (while running)"));
}

int DesktopNotifications::Send(const Notification& notification) {
    if (!ProgramExists("notify-send")) {
        if (!_toldMissing)
            Log::Warning("Notifications are not shown: notify-send is missing (package libnotify-bin)");
        _toldMissing = true;
        return -3;
    }
    const int id = Prefs::GetInt("notif_next_id", 0);
    // The counter moves on before any delivery is tried, so a failed attempt does not hand its id
    // to the next notification.
    Prefs::SetInt("notif_next_id", id + 1);
    const long long due = ToSeconds(notification.fireTime);
    const long long now = ToSeconds(Clock::now());
    Prefs::SetString(DueKey(id), std::to_string(due));
    // Both times are cut to whole seconds, so 10.9 against a clock of 10.2 compares 10 with 10 and
    // is shown at once.
    if (due <= now) {
        SpawnDetached(NotifyCommand(notification));
        return id;
    }
    if (HasUserScheduler()) {
        // systemd reads a calendar time without a zone as local time, so the due time is converted
        // to local here.
        const std::time_t t = static_cast<std::time_t>(due);
        std::tm local{};
        localtime_r(&t, &local);
        char calendar[32];
        std::strftime(calendar, sizeof calendar, "%Y-%m-%d %H:%M:%S", &local);
        std::vector<std::string> argv{"systemd-run",
                                      "--user",
                                      "--quiet",
                                      "--collect",
                                      "--unit=" + UnitName(id),
                                      std::string("--on-calendar=") + calendar};
        for (std::string& arg : NotifyCommand(notification))
            argv.push_back(std::move(arg));
        // systemd-run returns once the timer exists, so its exit status says whether it was made.
        const std::optional<int> status = RunAndWait(argv, std::chrono::seconds(3));
        // An empty status, from a failed start or a timeout, does not equal 0 either, so it also
        // falls through to the in-game timer.
        if (status == 0) return id;
        Log::Warning("The user scheduler did not take the notification (" +
                     (status ? "systemd-run exited with " + std::to_string(*status)
                             : std::string("systemd-run did not finish")) +
                     "); it shows only while the game runs");
    }
    // The command is built now and held by the callback, which therefore does not depend on the
    // caller's notification still existing.
    _inGame[id] = Timers::Register(
        static_cast<float>(due - now), [command = NotifyCommand(notification)] { SpawnDetached(command); },
        false, true);
    return id;
}

// Only the stored due time and the clock decide, so Delivered means that the time has come. A
// cancelled id has no stored time and reads as Unknown.
int DesktopNotifications::CheckStatus(int id) {
    const std::string due = Prefs::GetString(DueKey(id));
    if (due.empty()) return Unknown;
    const long long when = std::strtoll(due.c_str(), nullptr, 10);
    return when <= ToSeconds(Clock::now()) ? Delivered : Scheduled;
}

void DesktopNotifications::Cancel(int id) {
    if (auto it = _inGame.find(id); it != _inGame.end()) {
        Timers::Cancel(it->second);
        _inGame.erase(it);
    }
    // The id does not record which route was taken, so both are cancelled. The unit name must
    // match the one Send gave.
    if (HasUserScheduler()) SpawnDetached({"systemctl", "--user", "stop", UnitName(id) + ".timer"});
    Prefs::DeleteKey(DueKey(id));
}

}  // namespace engine
