#pragma once

#include "engine/core/Component.h"

// One battle background with its parallax layers and ambient objects. The layers and ambience
// arrive with the presentation layer.
class StageItemBgPrefabCtrl : public engine::Component {
public:
    void InitParallax() {}
    void OnUpdateScenePan() {}
    // Ambient hook at the battle start (empty in this build).
    void OnMissionLoaded() {}
    void DestroyAmbientObjects() {}
};
