#pragma once

#include <cstdint>

#include "engine/core/Vector.h"

namespace engine {

// The one random source of the game. Deterministic for a given seed on every platform
// (no std distributions, whose output is implementation-defined).
class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    // How often Seed was called: a source that follows the game's seed reseeds when it changes.
    static std::uint64_t SeedCount();

    // Integer in [min, maxExclusive); answers min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Float in [min, max], both ends included; the bounds may come in either order.
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();
    // A point inside the unit sphere.
    static Vector3 InsideUnitSphere();

    static std::uint64_t NextBits();
};

}  // namespace engine
