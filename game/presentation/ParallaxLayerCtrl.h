#pragma once

#include "engine/core/Component.h"

// One layer of a battle background. 1 keeps it fixed to the battlefield, 0 fixed to the camera;
// between the two it slides behind the field as the view pans.
class ParallaxLayerCtrl : public engine::Component {
public:
    float relativeVelocity = 1.0f;
};
