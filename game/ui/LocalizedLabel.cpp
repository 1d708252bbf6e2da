/*
 * Stores a cleaned word and shows its translation on the object's TextLabel. Because the
 * untranslated word is kept, RefreshLocalizationText can be called again to look it up anew.
 */
#include "ui/LocalizedLabel.h"

#include "progress/LocalizationController.h"
#include "ui/TextLabel.h"

namespace {

void RemoveAll(std::string& text, std::string_view what) {
    // The search resumes at the same position, since erasing moves the following text there;
    // "\n\n" is thus removed entirely.
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos))
        text.erase(pos, what.size());
}

}  // namespace

void LocalizedLabel::SetText(const std::string& value) {
    defaultWord = value;
    // The pair goes first: removing "\n" before it would leave a lone "\r" behind.
    RemoveAll(defaultWord, "\r\n");
    RemoveAll(defaultWord, "\n");
    RemoveAll(defaultWord, "<br>");
    RefreshLocalizationText();
}

TextLabel* LocalizedLabel::TextComponent() const { return GetComponent<TextLabel>(); }

void LocalizedLabel::RefreshLocalizationText() {
    if (isDeactivated) return;
    TextLabel* label = TextComponent();
    if (label == nullptr) return;
    label->SetText(LocalizationController::instance != nullptr
                       ? LocalizationController::instance->GetLocalizedWord(defaultWord)
                       : defaultWord);
}
