#pragma once

#include "engine/core/Component.h"

// A pooled unit UI piece (health bar, floating text); it arrives with the presentation layer.
class SceneItemUICtrl : public engine::Component {};
