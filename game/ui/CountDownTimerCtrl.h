#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}
class ProgressPanelCtrl;

// A label counting seconds down in real time ("01:02:05" or "1h 2m 5s").
class CountDownTimerCtrl : public engine::Component {
public:
    engine::Text* TimerText = nullptr;
    ProgressPanelCtrl* ProgressBar = nullptr;
    bool enableProgressBar = false;
    bool labelFormat = false;
    bool showSeconds = false;
    bool _timerStarted = false;
    float _startTime = 0.0f;
    int _counter = 0;
    int _totalTime = 0;

    void SetTime(int counter);
    void SetTime(int counter, int totalTime);
    // The label for `left` seconds.
    std::string Format(int left) const;

protected:
    void Start() override;
    void Update() override;
};
