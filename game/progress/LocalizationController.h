#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/TextRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

// The table of translated words and the current language. Active only with
// __Config::localizationEnabled; with it off the table is never read and every word stays as
// written.
//
// Table text: rows split at '\n' alone, cells at ','; '^' in a cell stands for a comma. Row 0
// names the languages (cell 0 heads the key column); every later row is a key (compared
// case-insensitively) and its word in each language. The first row of a key wins.
class LocalizationController : public engine::Component {
public:
    static inline LocalizationController* instance = nullptr;

    // The shipped table in the assets folder, read when the scene gives no table.
    static constexpr std::string_view kTableAsset = "localization.csv";
    static constexpr const char* kLanguageKey = "selected_language_index";

    struct LocalizedLanguage {
        std::string language;
        std::string font;
        // The device language it stands for, as DeviceLanguage() names it ("English", "Spanish"...).
        std::string systemLanguage;
        bool isBoldSupported = false;
    };

    // Builds the table from `localizationData` and picks the language: the stored index when it
    // names a language, else the last language whose systemLanguage is the device's, else 0.
    void Init();

    // The word in `languageIndex`; the word itself for index 0, an unknown word, or an index
    // outside the table.
    std::string GetLocalizedWord(std::string_view defaultWord, int languageIndex) const;
    std::string GetLocalizedWord(std::string_view defaultWord) const;
    // Whether the table has a row for the word (compared as the lookups compare it).
    bool HasWord(std::string_view defaultWord) const;
    // The font and bold support of a language; empty and false outside `localizedLanguages`.
    std::string GetCurrentFont() const;
    bool IsCurrentFontSupportsBold() const;
    std::string GetFont(int languageIndex) const;
    // Switches and saves the language; the current index does nothing.
    void ChangeLanguage(int languageIndex);
    int GetCurrentLanguageIndex() const { return currentLanguageIndex; }

    // The device's language name from the locale environment (LC_ALL, LC_MESSAGES, LANG);
    // "English" when unknown.
    static std::string DeviceLanguage();
    // Tests only: pins DeviceLanguage (nothing unpins).
    static void _SetDeviceLanguageForTests(std::optional<std::string> language);

    std::optional<std::string> localizationData;
    std::unordered_map<std::string, Data::LocalizationData> localizationEntries;
    std::map<std::string, int> languageToIndexMap;
    std::vector<LocalizedLanguage> localizedLanguages;
    engine::Event<> OnChangeLanguage;
    int currentLanguageIndex = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _IsLanguageIndex(int index) const;
};
