/*
 * Keeps one generator state for the whole process and derives integers, floats and points from its
 * 64-bit output. The state fills itself from the default seed on first use, and Seed restarts the
 * sequence. The draws share that state through NextBits, so an extra draw in one place shifts the
 * results everywhere after it.
 */
#include "engine/random/Random.h"

namespace engine {

namespace {

// xoshiro256** seeded through splitmix64.
struct State {
    std::uint64_t seed = 0x5eedULL;
    std::uint64_t seedings = 0;
    std::uint64_t s[4] = {};
};

State& GetState();

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void SeedState(State& st, std::uint64_t seed) {
    st.seed = seed;
    std::uint64_t x = seed;
    // Successive SplitMix outputs differ from one another, so even seed 0 cannot leave the four
    // words all zero, a state xoshiro never gets out of.
    for (auto& v : st.s)
        v = SplitMix(x);
}

State& GetState() {
    static State state = [] {
        State st;
        SeedState(st, st.seed);
        return st;
    }();
    return state;
}

inline std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    SeedState(GetState(), seed);
    ++GetState().seedings;
}

std::uint64_t Random::SeedCount() {
    return GetState().seedings;
}

std::uint64_t Random::CurrentSeed() {
    return GetState().seed;
}

std::uint64_t Random::NextBits() {
    auto& s = GetState().s;
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened before subtracting, because INT_MIN to INT_MAX spans 4294967295, which overflows
    // int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection sampling keeps the draw unbiased.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t r;
    // The limit is a multiple of span: for span 10 it is UINT64_MAX - 5, and draws from there up
    // are repeated.
    do {
        r = NextBits();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    const std::uint32_t bits = static_cast<std::uint32_t>(NextBits() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float t = Value();
    const float v = min + (max - min) * t;
    // Guard rounding at the ends.
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    return v < lo ? lo : (v > hi ? hi : v);
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        // About half the cube's points lie in the sphere, so the number of draws used varies.
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine
