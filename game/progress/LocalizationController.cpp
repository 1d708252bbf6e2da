/*
 * Translates the game's words through a comma-separated table loaded at Awake. Init fills the
 * entries and header columns, then settles currentLanguageIndex from the saved choice or the
 * device language. Lookups pass a word through KeyOf, as Init did with the table's keys, and
 * return the word as given when no translation is found. Index 0 stands for the language the words
 * are already written in.
 */
#include "progress/LocalizationController.h"

#include <algorithm>
#include <cstdlib>

#include "data/Config.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"

namespace {

std::optional<std::string> pinnedDeviceLanguage;

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        // With no separator left, at is npos and substr takes the rest, so even empty text yields
        // one part, and "a,,b" gives "a", "" and "b". Init can therefore read cells[0] of a blank
        // row.
        parts.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// Lower-case (ASCII) with '^' read as ','.
std::string KeyOf(std::string_view word) {
    std::string key(word);
    for (char& c : key) {
        // A table cell "Yes^ sir" and a looked-up "Yes, sir" both become "yes, sir". Bytes outside
        // A to Z, such as UTF-8 sequences, keep their value.
        if (c == '^') c = ',';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

}  // namespace

void LocalizationController::Awake() {
    instance = this;
    // The instance is published even with localization off; the entries then stay empty and
    // lookups return each word unchanged.
    if (!__Config::localizationEnabled) return;
    if (!localizationData) localizationData = engine::Storage::ReadAssetText(kTableAsset);
    if (localizationData) Init();
}

bool LocalizationController::HasWord(std::string_view defaultWord) const {
    return localizationEntries.contains(KeyOf(defaultWord));
}

void LocalizationController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LocalizationController::Init() {
    localizationEntries.clear();
    languageToIndexMap.clear();
    const std::vector<std::string> rows = Split(localizationData.value_or(""), '\n');
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::string> cells = Split(rows[r], ',');
        if (r == 0) {
            for (std::size_t j = 0; j < cells.size(); ++j)
                languageToIndexMap.emplace(cells[j], static_cast<int>(j));
            continue;
        }
        std::string key = KeyOf(cells[0]);
        if (!localizationEntries.contains(key))
            localizationEntries.emplace(std::move(key), Data::LocalizationData(std::move(cells)));
    }

    const int stored = engine::Prefs::GetInt(kLanguageKey, -1);
    if (stored != -1 && _IsLanguageIndex(stored)) {
        currentLanguageIndex = stored;
        return;
    }
    // The rejected index stays in the preferences until ChangeLanguage stores another.
    if (stored != -1)
        engine::Log::Warning("The saved language " + std::to_string(stored) +
                             " is not in the table; the device language is used");
    const std::string device = DeviceLanguage();
    currentLanguageIndex = 0;
    for (std::size_t i = 0; i < localizedLanguages.size(); ++i)
        if (localizedLanguages[i].systemLanguage == device) currentLanguageIndex = static_cast<int>(i);
}

bool LocalizationController::_IsLanguageIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(localizedLanguages.size())) return false;
    // With a header, the index must also name one of its columns.
    const std::size_t columns = languageToIndexMap.empty() ? 0 : [&] {
        // The highest column number is used, not the map's size, because repeated names share one
        // entry: a header of key,A,A,B gives three names but columns 0 to 3.
        int most = 0;
        for (const auto& [name, j] : languageToIndexMap)
            most = std::max(most, j);
        return static_cast<std::size_t>(most) + 1;
    }();
    return columns == 0 || static_cast<std::size_t>(index) < columns;
}

std::string LocalizationController::GetLocalizedWord(std::string_view defaultWord, int languageIndex) const {
    if (languageIndex == 0) return std::string(defaultWord);
    const auto it = localizationEntries.find(KeyOf(defaultWord));
    // A row may have fewer cells than the header, so the index is checked against this row's own
    // translations.
    if (it == localizationEntries.end() || languageIndex < 0 ||
        languageIndex >= static_cast<int>(it->second.translations.size()))
        return std::string(defaultWord);
    return it->second.translations[static_cast<std::size_t>(languageIndex)];
}

std::string LocalizationController::GetLocalizedWord(std::string_view defaultWord) const {
    return GetLocalizedWord(defaultWord, currentLanguageIndex);
}

std::string LocalizationController::GetFont(int languageIndex) const {
    if (languageIndex < 0 || languageIndex >= static_cast<int>(localizedLanguages.size())) return {};
    return localizedLanguages[static_cast<std::size_t>(languageIndex)].font;
}

std::string LocalizationController::GetCurrentFont() const {
    return GetFont(currentLanguageIndex);
}

bool LocalizationController::IsCurrentFontSupportsBold() const {
    if (currentLanguageIndex < 0 || currentLanguageIndex >= static_cast<int>(localizedLanguages.size()))
        return false;
    return localizedLanguages[static_cast<std::size_t>(currentLanguageIndex)].isBoldSupported;
}

void LocalizationController::ChangeLanguage(int languageIndex) {
    if (languageIndex == currentLanguageIndex) return;
    // Set before the event, so listeners that fetch words or fonts get the new language. The index
    // is not range-checked here; the lookups and font getters do that themselves.
    currentLanguageIndex = languageIndex;
    if (OnChangeLanguage.HasListeners()) OnChangeLanguage.Raise();
    engine::Prefs::SetInt(kLanguageKey, languageIndex);
    engine::Prefs::Save();
}

void LocalizationController::_SetDeviceLanguageForTests(std::optional<std::string> language) {
    // An empty optional brings the environment lookup back.
    pinnedDeviceLanguage = std::move(language);
}

std::string LocalizationController::DeviceLanguage() {
    if (pinnedDeviceLanguage) return *pinnedDeviceLanguage;
    static const std::pair<std::string_view, std::string_view> kCodes[] = {
        {"en", "English"},    {"es", "Spanish"}, {"fr", "French"},  {"de", "German"}, {"it", "Italian"},
        {"pt", "Portuguese"}, {"ru", "Russian"}, {"tr", "Turkish"}, {"pl", "Polish"}, {"nl", "Dutch"},
        {"ja", "Japanese"},   {"ko", "Korean"},  {"zh", "Chinese"}, {"ar", "Arabic"}, {"hi", "Hindi"},
    };
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        // The first two letters name the language: "es_MX.UTF-8" gives "es" and so "Spanish".
        const std::string_view code = std::string_view(value).substr(0, 2);
        for (const auto& [c, name] : kCodes)
            if (c == code) return std::string(name);
        // The first non-empty variable decides: LC_ALL set to "C" matches no code and yields
        // "English" without a look at LANG.
        break;
    }
    return "English";
}
