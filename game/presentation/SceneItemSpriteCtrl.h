#pragma once

#include "engine/core/Component.h"

// A pooled sprite-sheet unit renderer; it arrives with the presentation layer.
class SceneItemSpriteCtrl : public engine::Component {};
