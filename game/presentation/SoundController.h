#pragma once

#include "engine/core/Component.h"

// The sound manager of the main scene, reached through `instance`.
class SoundController : public engine::Component {
public:
    static inline SoundController* instance = nullptr;

    // Called once by start-up after the main scene has activated, before the battle manager.
    void Init();

protected:
    void Awake() override;
    void OnDestroy() override;
};
