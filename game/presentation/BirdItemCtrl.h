#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

// One bird crossing the battlefield above the walking path, from one end to the other.
class BirdItemCtrl : public engine::Component {
public:
    // The picture, mirrored for a bird from the right.
    engine::GameObject* Container = nullptr;
    float speedMin = 0.02f;
    float speedMax = 0.04f;
    // Movement per frame.
    engine::Vector3 translationVector;
    bool isFromRight = false;

    // Start at the path's end (from the right) or start, a little above it. Random draws come
    // from `uniform(min, max)`.
    template <class Uniform>
    void SetData(bool fromRight, Uniform&& uniform);

protected:
    void Update() override;

private:
    bool Place(bool fromRight, float dx, float dy, float speed);
};

template <class Uniform>
void BirdItemCtrl::SetData(bool fromRight, Uniform&& uniform) {
    const float dx = uniform(-0.5f, 0.5f);
    const float dy = uniform(1.9f, 2.5f);
    const float speed = uniform(speedMin, speedMax);
    Place(fromRight, dx, dy, speed);
}
