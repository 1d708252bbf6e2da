/*
 * Advances the scaled and unscaled clocks by one frame and returns them to their starting values.
 */
#include "engine/core/Time.h"

#include <cmath>

namespace engine {

void Time::_Advance(float realDelta) {
    // The negated comparison also catches NaN, for which every ordering test is false; isfinite
    // then rejects infinity.
    if (!(realDelta >= 0.0f) || !std::isfinite(realDelta)) realDelta = 0.0f;
    float scale = timeScale >= 0.0f && std::isfinite(timeScale) ? timeScale : 0.0f;
    ++frameCount;
    unscaledDeltaTime = realDelta;
    deltaTime = realDelta * scale;
    unscaledTime += realDelta;
    realtimeSinceStartup += realDelta;
    time += deltaTime;
}

void Time::_Reset() {
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    time = 0.0;
    unscaledTime = 0.0;
    realtimeSinceStartup = 0.0;
    timeScale = 1.0f;
    frameCount = 0;
}

}  // namespace engine
