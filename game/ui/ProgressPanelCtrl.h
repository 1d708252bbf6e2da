#pragma once

#include "engine/core/Component.h"

// The loading scene's progress bar. It only holds the value shown until the widget layer draws it.
class ProgressPanelCtrl : public engine::Component {
public:
    // Shows `progress`, clamped to 0..1.
    virtual void SetProgress(float progress);
    float ShownProgress() const { return _shown; }

private:
    float _shown = 0.0f;
};
