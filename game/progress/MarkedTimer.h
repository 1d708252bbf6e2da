#pragma once

#include <string>

// Time stamps kept under preference keys as tick counts (100-nanosecond units since the start of
// year 1, device local time). Each store owns one; nothing in the game calls it yet.
class MarkedTimer {
public:
    // Stores now under `id` unless the key already holds a text.
    void Register(const std::string& id);
    // Seconds since the stamp under `id` (millisecond resolution); 0 when there is none.
    float GetElapsedTime(const std::string& id) const;

    float totalTime = 0;
};
