/*
 * Shifts background layers sideways with the camera. Init has to record the starting positions
 * before UpdateParallaxEffect can move anything, and mission loading and ambient clean-up go to
 * the helper when there is one.
 */
#include "presentation/StageItemBgPrefabCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "presentation/DynamicsHelperCtrl.h"
#include "presentation/ParallaxLayerCtrl.h"

void StageItemBgPrefabCtrl::Init() {
    _parallaxLayersInitialPositions.clear();
    // A null layer still gets an entry, so both lists keep matching indices.
    for (const ParallaxLayerCtrl* layer : ParallaxLayers)
        _parallaxLayersInitialPositions.push_back(layer != nullptr ? layer->GetTransform().Position().x
                                                                   : 0.0f);
}

void StageItemBgPrefabCtrl::UpdateParallaxEffect() {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return;
    const float cameraX = camera->GetTransform().Position().x;
    for (std::size_t i = 0; i < ParallaxLayers.size() && i < _parallaxLayersInitialPositions.size(); ++i) {
        ParallaxLayerCtrl* layer = ParallaxLayers[i];
        if (layer == nullptr || !layer->GetGameObject()->ActiveInHierarchy()) continue;
        engine::Vector3 p = layer->GetTransform().Position();
        // Works from the remembered x, not the current one, so repeated updates do not add up.
        // Start 2, camera 10 and factor 0.25 give 2 + 10 x 0.75 = 9.5.
        p.x = ParallaxX(_parallaxLayersInitialPositions[i], cameraX, layer->relativeVelocity);
        layer->GetTransform().SetPosition(p);
    }
}

void StageItemBgPrefabCtrl::OnMissionLoaded() {
    if (dynamicsHelper != nullptr) dynamicsHelper->OnMissionLoaded();
}

void StageItemBgPrefabCtrl::DestroyAmbientObjects() {
    if (dynamicsHelper != nullptr) dynamicsHelper->UnloadMission();
}
