/*
 * Keeps named start marks as preference texts of local-clock ticks and turns a mark into the
 * seconds passed since.
 */
#include "progress/MarkedTimer.h"

#include "engine/storage/Prefs.h"
#include "progress/StoreClock.h"

namespace {
constexpr long long kTicksPerSecond = 10'000'000;
}

void MarkedTimer::Register(const std::string& id) {
    if (!engine::Prefs::GetString(id).empty()) return;
    engine::Prefs::SetString(id, std::to_string(StoreClock::NowLocal() * kTicksPerSecond));
}

float MarkedTimer::GetElapsedTime(const std::string& id) const {
    const std::string text = engine::Prefs::GetString(id);
    if (text.empty()) return 0.0f;
    long long ticks = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || ticks > (1LL << 60)) return 0.0f;
        ticks = ticks * 10 + (c - '0');
    }
    // Whole milliseconds are taken first, as a float cannot hold tick counts this large exactly:
    // 25,000,000 ticks become 2,500, then 2.5 seconds.
    const long long elapsedMs = (StoreClock::NowLocal() * kTicksPerSecond - ticks) / 10'000;
    return static_cast<float>(elapsedMs) / 1000.0f;
}
