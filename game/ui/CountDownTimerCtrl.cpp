/*
 * Counts down by comparing the clock with a stored start time, not by subtracting frame times, so
 * skipped frames add no drift. SetTime records the duration and start; Update then works out the
 * seconds left, writes the label through Format and optionally fills the progress bar.
 */
#include "ui/CountDownTimerCtrl.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "ui/ProgressPanelCtrl.h"

void CountDownTimerCtrl::SetTime(int counter) {
    // A total of 0 keeps Update away from the progress bar and from dividing by zero.
    SetTime(counter, 0);
}

void CountDownTimerCtrl::SetTime(int counter, int totalTime) {
    _counter = counter;
    _totalTime = totalTime;
    _startTime = static_cast<float>(engine::Time::realtimeSinceStartup);
    _timerStarted = true;
}

void CountDownTimerCtrl::Start() {
    if (TimerText != nullptr) TimerText->SetText("");
    if (ProgressBar != nullptr) ProgressBar->SetProgress(0.0f);
}

std::string CountDownTimerCtrl::Format(int left) const {
    // For example, 3725 splits into 1, 2 and 5: "01:02:05", or "1h 2m 5s" with labelFormat and
    // showSeconds.
    const int h = left / 3600, m = (left % 3600) / 60, s = left % 60;
    char buf[64];
    if (!labelFormat) {
        if (left >= 3600)
            std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
        else
            std::snprintf(buf, sizeof buf, "%02d:%02d", m, s);
    } else if (left >= 3600 || left % 3600 >= 60) {
        // Hours are printed even when zero: 125 seconds give "0h 2m 5s", or "0h 2m" without
        // seconds.
        if (showSeconds)
            std::snprintf(buf, sizeof buf, "%dh %dm %ds", h, m, s);
        else
            std::snprintf(buf, sizeof buf, "%dh %dm", h, m);
    } else {
        std::snprintf(buf, sizeof buf, "%ds", s);
    }
    return buf;
}

void CountDownTimerCtrl::Update() {
    if (!_timerStarted) return;
    // Rounding elapsed time down keeps the full count on show for the first second: 10 with 0.9 s
    // gone is still 10.
    const double elapsed = std::floor(engine::Time::realtimeSinceStartup - _startTime);
    int left = _counter - static_cast<int>(elapsed);
    if (left < 0) left = 0;
    if (TimerText != nullptr) TimerText->SetText(Format(left));
    if (enableProgressBar && ProgressBar != nullptr && _totalTime != 0) {
        // The bar fills as time runs out: a total of 60 with 45 left gives 0.25.
        const float p = static_cast<float>(_totalTime - left) / static_cast<float>(_totalTime);
        if (p >= 0.0f) ProgressBar->SetProgress(p);
    }
}
