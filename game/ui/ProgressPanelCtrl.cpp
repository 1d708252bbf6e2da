/*
 * Shows a progress value as the filler's width and a percentage label, either of which may be
 * absent. A progress of 0.5 with a full width of 225 gives a filler 112.5 wide.
 */
#include "ui/ProgressPanelCtrl.h"

#include <algorithm>
#include <cmath>

#include "data/Truncate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void ProgressPanelCtrl::SetProgress(float progress) {
    if (std::isnan(progress)) return;
    _shown = std::clamp(progress, 0.0f, 1.0f);
    if (ProgressFiller != nullptr) ProgressFiller->SetSizeWithCurrentAnchors(0, _shown * fillerFullWidth);
    if (PercentageText != nullptr)
        PercentageText->SetText(std::to_string(Data::Truncate(_shown * 100.0f)) + "%");
}

void ProgressPanelCtrl::SetText(const std::string& text) {
    if (Text != nullptr) Text->SetText(text);
}
