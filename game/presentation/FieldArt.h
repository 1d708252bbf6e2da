#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Color.h"

// The drawn battlefield around the units: the backgrounds with their parallax layers, the trench
// art and props, the ambient objects and every effect, registered over the battle's bare
// templates of the same names. Only a run that draws registers them; headless battles keep the
// bare templates.
namespace FieldArt {

// The walking line's height in world units (the stages' ground level).
inline constexpr float kGroundY = -1.0f;

// Sorting orders: backgrounds far to near, then the stage's art, the units (0), effects, weather.
inline constexpr int kBackgroundOrder = -100;
inline constexpr int kTrenchOrder = -20;
inline constexpr int kPropOrder = -15;
inline constexpr int kBirdOrder = -30;
inline constexpr int kEffectOrder = 20;
inline constexpr int kWeatherOrder = 30;

// One parallax layer of a background, as the art tool writes it.
struct BackgroundLayer {
    std::string image;
    float relativeVelocity = 1.0f;
    // Bottom edge over the walking line, world units.
    float y = 0.0f;
    // Width of one tile, world units; 0 is one picture stretched to `width` x `height`.
    float tileWidth = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // Size of the drawing; distant layers are smaller.
    float scale = 1.0f;
    // A sky's colour above its picture, the camera's clear colour while the background shows.
    std::optional<engine::Color> clearColor;
};

// The layers of a background, read once from "art/field/backgrounds.json"; empty (logged once
// per name) for a name it does not hold.
const std::vector<BackgroundLayer>& LayersOf(const std::string& background);
const std::vector<std::string>& BackgroundNames();
const std::vector<std::string>& EffectNames();

// Registers every dressed template. Call after the battle's own templates are registered.
void Register();

// Set by start-up when the run draws a picture (a window or a screenshot).
inline bool enabled = false;

}  // namespace FieldArt
