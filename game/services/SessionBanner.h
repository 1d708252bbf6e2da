#pragma once

#include "engine/core/Component.h"

// Counts app sessions in the preference "session" when created.
class session : public engine::Component {
protected:
    void Awake() override;
};

// The menu screen's banner: from the second session on it moves to the top and shows.
class menubanner : public engine::Component {
public:
    // Set at process start; the first enable of the process counts one session and clears it.
    static inline bool OpenCheck = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
