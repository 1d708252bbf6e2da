/*
 * Routes a text change to the LocalizedLabel beside the label when there is one, else to the label
 * itself.
 */
#include "ui/UtilsText.h"

#include "engine/core/GameObject.h"
#include "ui/LocalizedLabel.h"
#include "ui/TextLabel.h"

namespace Utils {

void ChangeText(TextLabel* label, const std::string& text) {
    if (label == nullptr) return;
    if (LocalizedLabel* localized = label->GetComponent<LocalizedLabel>()) {
        localized->SetText(text);
        return;
    }
    label->SetText(text);
}

}  // namespace Utils
