/*
 * Checks translation from a comma-separated table, the choice and saving of a language, and labels
 * that keep their source word so that it can be translated again. Make builds a controller from a
 * small table and four languages, and the device language is pinned to Spanish for each test. The
 * last test reads the shipped table from the source tree and checks its shape without any
 * controller.
 */
#include "progress/LocalizationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/TempFolder.h"
#include "support/EngineTest.h"
#include "ui/LocalizedLabel.h"
#include "ui/TextLabel.h"
#include "ui/UtilsText.h"

namespace {

using engine::Prefs;

// The literal is split after \xa7 because a hex escape takes in every hex digit that follows, and
// the "a" of "ais" is one. The rows also cover a key repeated in other letter case, a CRLF line
// end and a row that lacks its last cells.
const char* kTable =
    "key,English,Spanish,French\n"
    "ENGLISH,English,Espa\xc3\xb1ol,Fran\xc3\xa7"
    "ais\n"
    "Hello^ soldier,Hello^ soldier,Hola^ soldado,Salut^ soldat\n"
    "hello^ SOLDIER,ignored,ignored,ignored\n"
    "Battle,Battle,Batalla,Bataille\r\n"
    "Short,Short\n";

class LocalizationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Prefs::Open(folder.Path());
        LocalizationController::_SetDeviceLanguageForTests("Spanish");
    }
    void TearDown() override {
        LocalizationController::_SetDeviceLanguageForTests(std::nullopt);
        Prefs::Close();
        EngineTest::TearDown();
    }
    // The table and the languages must be set before Init. Two entries, Spanish and Mexican, name
    // the same device language.
    LocalizationController* Make() {
        auto* c = engine::GameObject::Create("localization")->AddComponent<LocalizationController>();
        c->localizationData = kTable;
        c->localizedLanguages = {{"English", "en.ttf", "English", true},
                                 {"Spanish", "es.ttf", "Spanish", true},
                                 {"French", "fr.ttf", "French", false},
                                 {"Mexican", "mx.ttf", "Spanish", false}};
        c->Init();
        return c;
    }
    testing_storage::TempFolder folder;
};

TEST_F(LocalizationTest, Lookups) {
    LocalizationController* c = Make();
    struct Case {
        const char* word;
        int language;
        const char* expected;
    };
    // Languages count table columns, with the key as column 0, and keys match in any letter case.
    // An unknown word, a missing cell or a column past the end, such as 9, gives back the word as
    // asked.
    const Case cases[] = {
        {"ENGLISH", 2, "Espa\xc3\xb1ol"},
        {"ENGLISH", 0, "ENGLISH"},
        {"english", 3,
         "Fran\xc3\xa7"
         "ais"},
        {"Hello, soldier", 1, "Hello, soldier"},  // '^' in the key and the cells reads as ','
        {"HELLO, SOLDIER", 2, "Hola, soldado"},   // the later row of the same key is ignored
        {"Battle", 2, "Batalla"},
        {"Battle", 3, "Bataille\r"},  // rows split at the line feed alone
        {"Unknown", 2, "Unknown"},
        {"Short", 3, "Short"},  // a row without that cell
        {"Battle", 9, "Battle"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c->GetLocalizedWord(k.word, k.language), k.expected) << k.word << " " << k.language;
    EXPECT_EQ(c->languageToIndexMap.at("French"), 3);
}

TEST_F(LocalizationTest, LanguageChoiceIsSavedAndUsedNextStart) {
    LocalizationController* c = Make();
    // Nothing stored: the last language standing for the device's.
    EXPECT_EQ(c->GetCurrentLanguageIndex(), 3);
    // Index 3 is the fourth entry, Mexican, which brings its own font and no bold.
    EXPECT_EQ(c->GetCurrentFont(), "mx.ttf");
    EXPECT_FALSE(c->IsCurrentFontSupportsBold());

    int fired = 0;
    c->OnChangeLanguage.Add([&] { ++fired; });
    // Choosing the language already in use raises no event and stores nothing, so the choice still
    // follows the device.
    c->ChangeLanguage(3);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(Prefs::HasKey("selected_language_index"));
    c->ChangeLanguage(2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(c->GetLocalizedWord("Battle"), "Batalla");
    Prefs::Close();
    Prefs::Open(folder.Path());
    EXPECT_EQ(Make()->GetCurrentLanguageIndex(), 2);

    // A stored index that names no language falls back to the device language.
    for (int stored : {7, -3, 4}) {
        // Four languages make 0 to 3 the valid range; 4 is the first value past it.
        Prefs::SetInt("selected_language_index", stored);
        EXPECT_EQ(Make()->GetCurrentLanguageIndex(), 3) << stored;
    }
}

TEST_F(LocalizationTest, LabelsKeepTheirWordWithoutBreaks) {
    auto* object = engine::GameObject::Create("label");
    auto* label = object->AddComponent<TextLabel>();
    Utils::ChangeText(label, "Line one\n<br>two");
    EXPECT_EQ(label->GetText(), "Line one\n<br>two");  // no companion: set as given
    Utils::ChangeText(nullptr, "nothing");

    // With this component on the same object, ChangeText strips \r, \n and <br> and keeps the
    // cleaned word in it.
    auto* localized = object->AddComponent<LocalizedLabel>();
    Utils::ChangeText(label, "Bat\r\ntle<br>\n");
    EXPECT_EQ(localized->GetText(), "Battle");
    EXPECT_EQ(label->GetText(), "Battle");  // no controller: the word as written
    LocalizationController* c = Make();
    c->ChangeLanguage(2);
    // The label shows "Battle", and the refresh translates the word kept by the companion rather
    // than the text on display.
    localized->RefreshLocalizationText();
    EXPECT_EQ(label->GetText(), "Batalla");
}

}  // namespace

namespace {

// The shipped table keeps to the format: every row complete, the language-name row present.
TEST(ShippedLocalizationTable, IsComplete) {
    // Binary mode keeps any '\r' in the text, so the check below can find it on platforms that
    // translate line ends.
    std::ifstream in(std::string(MUDFRONT_SOURCE_DIR) + "/assets/localization.csv", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    std::string row;
    std::size_t columns = 0;
    bool hasLanguageNames = false;
    for (std::istringstream rows(text.str()); std::getline(rows, row);) {
        // Commas are counted without regard to quoting, so one inside a text would add a cell; the
        // format writes it as '^'. The first row sets the number that the others must match.
        const std::size_t cells = static_cast<std::size_t>(std::count(row.begin(), row.end(), ',')) + 1;
        if (columns == 0) columns = cells;
        EXPECT_EQ(cells, columns) << row;
        EXPECT_EQ(row.find('\r'), std::string::npos) << row;
        hasLanguageNames = hasLanguageNames || row.rfind("ENGLISH,", 0) == 0;
    }
    EXPECT_GE(columns, 2u);
    EXPECT_TRUE(hasLanguageNames);
}

}  // namespace
