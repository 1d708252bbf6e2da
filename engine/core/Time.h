#pragma once

namespace engine {

// Frame clock, written by the frame loop at the start of every frame. Game code reads it and may
// set timeScale (0 pauses game time; negative or NaN counts as 0).
struct Time {
    static inline float deltaTime = 0.0f;  // scaled by timeScale
    static inline float unscaledDeltaTime = 0.0f;
    static inline double time = 0.0;  // scaled game time; frozen at time scale 0
    static inline double unscaledTime = 0.0;
    static inline double realtimeSinceStartup = 0.0;
    static inline float timeScale = 1.0f;
    static inline long long frameCount = 0;

    // Comparisons of a clock with a due time allow this much rounding, so that a wait of exactly
    // N frames' worth of seconds ends on frame N and not one later.
    static constexpr double kEpsilon = 1e-6;

    static void _Advance(float realDelta);
    static void _Reset();
};

}  // namespace engine
