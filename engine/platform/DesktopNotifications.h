#pragma once

#include <map>

#include "engine/platform/LocalNotifications.h"
#include "engine/routine/Timers.h"

namespace engine {

// Local notifications on the desktop, shown with notify-send (the text goes as its arguments,
// never through a shell). Where a systemd user manager runs, each one is also scheduled as a
// transient user timer, so it appears while the game is closed; otherwise it is shown only if the
// game is still running at its time. Due times are kept in the preferences ("notif_due_<id>").
class DesktopNotifications : public LocalNotifications {
public:
    std::optional<Intent> LastIntent() override { return std::nullopt; }
    void RegisterChannel(const Channel& channel) override;
    int Send(const Notification& notification) override;
    int CheckStatus(int id) override;
    void Cancel(int id) override;

    static bool HasUserScheduler();

private:
    std::map<int, TimerHandle> _inGame;
    bool _toldMissing = false;
};

}  // namespace engine
