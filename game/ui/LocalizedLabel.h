#pragma once

#include <string>

#include "engine/core/Component.h"

class TextLabel;

// Keeps the untranslated word of a text object; set only while localisation is switched on.
class LocalizedLabel : public engine::Component {
public:
    // Stores the word without line breaks ("\n", "\r\n") and "<br>", then shows it.
    void SetText(const std::string& value);
    const std::string& GetText() const { return defaultWord; }
    // Shows the word in the current language on the object's TextLabel, when there is a
    // localisation controller; else the word as written.
    void RefreshLocalizationText();
    TextLabel* TextComponent() const;

    std::string defaultWord;
    std::string defaultFont;
    bool isUsingBold = false;
    bool isDeactivated = false;
};
