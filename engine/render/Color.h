/*
 * Multiplies, blends and converts float colours; channels may leave [0, 1] during arithmetic and
 * are limited on conversion to Color32.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/image/Color32.h"

namespace engine {

// A colour with float channels, straight alpha, normally in [0, 1].
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }

    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    static Color Lerp(Color x, Color y, float t) {
        // Clamping t means a blend stops at either end colour and does not extrapolate.
        t = std::clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    // Channels clamped to [0, 1] and rounded; NaN reads as 0.
    Color32 ToColor32() const { return {Channel(r), Channel(g), Channel(b), Channel(a)}; }
    // Survives a round trip: 128 becomes about 0.502, and Channel turns that back into 128.
    static Color FromColor32(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

private:
    static std::uint8_t Channel(float v) {
        // The negated comparison also catches NaN, which must not reach the integer cast.
        if (!(v > 0.0f)) return 0;
        if (v >= 1.0f) return 255;
        // Adding a half before truncating rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
        return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    }
};

}  // namespace engine
