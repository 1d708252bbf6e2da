#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// A progress bar: the filler's width is the fraction of its full width, with an optional
// percentage label.
class ProgressPanelCtrl : public engine::Component {
public:
    engine::RectTransform* ProgressFiller = nullptr;
    engine::Text* Text = nullptr;
    engine::Text* PercentageText = nullptr;
    float fillerFullWidth = 225.0f;

    // Shows `progress`, clamped to 0..1 (NaN leaves the bar as it is).
    virtual void SetProgress(float progress);
    void SetText(const std::string& text);
    float ShownProgress() const { return _shown; }

private:
    float _shown = 0.0f;
};
