#pragma once

#include "engine/core/Component.h"

// A pooled skeletal-animation unit renderer; it arrives with the presentation layer.
class SceneItemPrefabCtrl : public engine::Component {};
