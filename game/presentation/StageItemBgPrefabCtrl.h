#pragma once

#include <vector>

#include "battle/BattleVisuals.h"

class DynamicsHelperCtrl;
class ParallaxLayerCtrl;

// One battle background: its parallax layers and the helper of its ambient objects.
class StageItemBgPrefabCtrl : public StageBackground {
public:
    std::vector<ParallaxLayerCtrl*> ParallaxLayers;
    DynamicsHelperCtrl* dynamicsHelper = nullptr;

    // Remembers each layer's world x; the battle manager calls it once when it creates the
    // background.
    void Init() override;
    // Places every active layer for the main camera's x: remembered x + camera x x (1 - factor).
    void UpdateParallaxEffect() override;
    // World x of a layer for a camera x.
    static float ParallaxX(float initialX, float cameraX, float relativeVelocity) {
        return initialX + cameraX * (1.0f - relativeVelocity);
    }

    void OnMissionLoaded() override;
    void DestroyAmbientObjects() override;

private:
    std::vector<float> _parallaxLayersInitialPositions;
};
