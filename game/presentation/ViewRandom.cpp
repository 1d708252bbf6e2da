#include "presentation/ViewRandom.h"

#include <cstdint>

#include "engine/random/Random.h"

namespace {

// A small generator of its own (splitmix64), started again from the game's seed each time that
// is seeded, so a battle of one seed draws the same pictures every time it is played.
std::uint64_t Next() {
    static std::uint64_t state = 0, seedings = ~0ULL;
    if (engine::Random::SeedCount() != seedings) {
        seedings = engine::Random::SeedCount();
        state = engine::Random::CurrentSeed() ^ 0x76696577ULL;
    }
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

int ViewRandom::Range(int count) {
    if (count <= 1) return 0;
    return static_cast<int>(Next() % static_cast<std::uint64_t>(count));
}

float ViewRandom::Range(float max) {
    if (!(max > 0.0f)) return 0.0f;
    return static_cast<float>(static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0)) * max;
}
