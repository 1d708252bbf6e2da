#include "ui/ProgressPanelCtrl.h"

#include <algorithm>
#include <cmath>

void ProgressPanelCtrl::SetProgress(float progress) {
    if (std::isnan(progress)) return;
    _shown = std::clamp(progress, 0.0f, 1.0f);
}
