#pragma once

#include "engine/core/Component.h"

// A pooled frame-array unit renderer; it arrives with the presentation layer.
class SceneItemPixelSpriteCtrl : public engine::Component {};
