#pragma once

#include <optional>

#include "engine/core/Time.h"

// A fill that empties over a span of game time (a unit button's cooldown, a booster pack's
// preparation), so it stands still while the battle is paused.
class PrepareProgress {
public:
    void Start(float seconds) {
        _duration = seconds;
        _start = engine::Time::time;
        _started = true;
    }
    void Stop() { _started = false; }
    bool Started() const { return _started; }
    // The fill left, from 1 down to 0, over the duration times `scale`; nothing once it has run
    // out, and at once for a duration of 0 or less.
    std::optional<float> Left(float scale = 1.0f) const {
        if (!_started || _duration <= 0.0f) return std::nullopt;
        const float t = static_cast<float>(engine::Time::time - _start) / (_duration * scale);
        if (t >= 1.0f) return std::nullopt;
        return 1.0f - t;
    }

private:
    bool _started = false;
    double _start = 0;
    float _duration = 0;
};
