#pragma once

#include "engine/core/Component.h"

// Boots the game from the loading scene and stays alive for the whole run; the configuration store
// and the image loader run their routines on it.
class Main : public engine::Component {
public:
    static inline Main* instance = nullptr;
    static inline bool created = false;

    bool loadFirstTime = false;

protected:
    void Awake() override;
    void OnDestroy() override;
};
