/*
 * Builds the shipped UI templates and a set of broken ones through UITemplate and checks the
 * errors it returns. The fixture loads the art, registers the classes that templates name and
 * supplies the font check before a build, because the builder looks names up in all three. A
 * separate walk over the parsed JSON collects the label words that the localisation table lacks.
 * The broken templates must give an error that names the fault, no root and nothing left under the
 * parent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/Config.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplate.h"
#include "multiplayer/MultiplayerWindows.h"
#include "progress/LocalizationController.h"
#include "support/EngineTest.h"
#include "support/UiArt.h"
#include "ui/ToolTipComponentCtrl.h"

namespace {

using engine::UITemplate;

class TemplateLintTest : public EngineTest {
protected:
    // The templates name the built UI art by stem.
    static void SetUpTestSuite() { uiart::Load(); }
    static void TearDownTestSuite() { uiart::Unload(); }
    void SetUp() override {
        EngineTest::SetUp();
        // Both registrations come before a build, since a class name that is not registered is
        // reported as unknown.
        RegisterUIClasses();
        MultiplayerWindows::Register();
        // Fonts are the two shipped faces or a file under fonts/ among the assets.
        UITemplate::fontExists = [](std::string_view name) {
            // The two face names are accepted without a lookup. Another name is sought as an
            // asset, so "nofont.ttf" becomes "fonts/nofont.ttf" and is refused when no such asset
            // exists.
            if (name == "display" || name == "text") return true;
            return engine::Storage::AssetExists("fonts/" + std::string(name));
        };
    }
    void TearDown() override {
        // The hook is static and would outlive this test, so it is cleared before the engine is
        // torn down.
        UITemplate::fontExists = nullptr;
        EngineTest::TearDown();
    }
};

// The words of a template's labels that the localisation table lacks (line breaks dropped, as the
// localised label drops them).
std::vector<std::string> MissingTextKeys(const engine::json::Value& node,
                                         const LocalizationController& table) {
    // A node's own word goes in before those of its children, depth first, so the list follows the
    // order of the template. A node that is not an object adds nothing.
    std::vector<std::string> missing;
    if (!node.IsObject()) return missing;
    if (const engine::json::Value* t = node.Find("text"); t != nullptr && t->IsObject())
        if (const engine::json::Value* word = t->Find("text"); word != nullptr && word->IsString()) {
            std::string w = word->DecodedString();
            // The two-character break is cut first, because cutting "\n" before it would leave a
            // stray carriage return. After an erase the search resumes at the same index, where
            // the following text has moved: "Dig\nin" becomes "Digin".
            for (const char* cut : {"\r\n", "\n", "<br>"})
                for (std::size_t at = w.find(cut); at != std::string::npos; at = w.find(cut, at))
                    w.erase(at, std::string_view(cut).size());
            // A label with no text, or with nothing but line breaks, needs no entry in the table.
            if (!w.empty() && !table.HasWord(w)) missing.push_back(w);
        }
    if (const engine::json::Value* children = node.Find("children"))
        for (const engine::json::Value& child : children->Elements())
            for (std::string& w : MissingTextKeys(child, table))
                missing.push_back(std::move(w));
    return missing;
}

// Every shipped template parses within the loader's limits, names a known class, binds every
// handler, holds every child its class names, and every sprite and font it names exists; with
// localisation on, every word of its labels is in the table.
TEST_F(TemplateLintTest, EveryShippedTemplateBuilds) {
    auto* table = engine::GameObject::Create("Localization")->AddComponent<LocalizationController>();
    table->localizationData = engine::Storage::ReadAssetText(LocalizationController::kTableAsset);
    // Without the table the word check below would mean nothing, so the test stops here.
    ASSERT_TRUE(table->localizationData.has_value());
    table->Init();
    const std::filesystem::path dir = std::filesystem::path(MUDFRONT_SOURCE_ASSETS_DIR) / "ui";
    // Counts the templates that were built, so that a folder without JSON files fails the test
    // instead of passing it with nothing checked.
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        UITemplate::Result r = UITemplate::BuildText(text.str(), nullptr);
        // The errors are joined so that one failure message shows all the faults of a template
        // beside its file name.
        std::string all;
        for (const auto& e : r.errors)
            all += "\n  " + e;
        EXPECT_TRUE(r.Ok()) << entry.path().filename() << all;
        if (__Config::localizationEnabled) {
            const engine::json::ParseResult doc = engine::json::Parse(text.str());
            // The root points into doc, which must stay alive through the loop below. Text that
            // does not parse gives a null root and an empty word list, as the build above has
            // already reported it.
            const engine::json::Value* root = doc.Ok() ? doc.value.Find("root") : nullptr;
            for (const std::string& w :
                 root != nullptr ? MissingTextKeys(*root, *table) : std::vector<std::string>{})
                ADD_FAILURE() << entry.path().filename() << ": \"" << w
                              << "\" is not in the localisation table";
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(TemplateLintTest, LabelWordsMissingFromTheLocalisationTableAreNamed) {
    auto* table = engine::GameObject::Create("Localization")->AddComponent<LocalizationController>();
    // The second row has ^ in its key where the English text has a comma, and that text is quoted
    // so that its comma does not split the cell.
    table->localizationData = "key,English,French\nBATTLE,Battle,Bataille\nHOLD^ MEN,\"Hold, men\",Tenez\n";
    table->Init();
    const engine::json::ParseResult doc =
        engine::json::Parse(R"({"name": "A", "text": {"text": "battle"}, "children": [
        {"name": "B", "text": {"text": "Retreat"}}, {"name": "C", "text": {"text": ""}},
        {"name": "D", "text": {"text": "Hold,<br> men"}}, {"name": "E", "children": [{"name": "F", "text": {"text": "Dig\nin"}}]}]})");
    ASSERT_TRUE(doc.Ok());
    // "battle" is found although the table spells it in other cases, and "Hold,<br> men" is found
    // once its break is cut. The empty label is skipped. "Digin" comes from F, two levels down,
    // and follows "Retreat" because B stands before E.
    EXPECT_EQ(MissingTextKeys(doc.value, *table), (std::vector<std::string>{"Retreat", "Digin"}));
}

TEST_F(TemplateLintTest, BadTemplatesNameTheirFaultAndLeaveNothingBuilt) {
    struct Case {
        const char* what;
        const char* doc;
        const char* error;
    };
    // The last column is a fragment of the expected message, matched against the first error, so
    // the rest of the wording is free to change.
    const Case cases[] = {
        {"does not parse", R"({"root": {"name": "A",)", "does not parse"},
        {"unknown class", R"({"class": "NoSuchCtrl", "root": {"name": "A"}})",
         "class \"NoSuchCtrl\" is unknown"},
        {"unbound handler", R"({"root": {"name": "A", "button": {"onClick": "OnClickNothing"}}})",
         "handler \"OnClickNothing\""},
        {"missing sprite", R"({"root": {"name": "A", "image": {"sprite": "no_such_sprite"}}})",
         "sprite \"no_such_sprite\""},
        {"missing font", R"({"root": {"name": "A", "text": {"font": "nofont.ttf"}}})", "font \"nofont.ttf\""},
        {"missing named child", R"({"class": "ToolTipComponentCtrl", "root": {"name": "A"}})",
         "named child \"Box\""},
        {"bad colour", R"({"root": {"name": "A", "image": {"color": "red"}}})", "colour \"red\""},
    };
    for (const Case& c : cases) {
        // A fresh parent for each case lets the child count show whether a failed build left
        // objects behind.
        engine::GameObject* parent = engine::GameObject::Create("Parent");
        UITemplate::Result r = UITemplate::BuildText(c.doc, parent);
        EXPECT_EQ(r.root, nullptr) << c.what;
        ASSERT_FALSE(r.errors.empty()) << c.what;
        EXPECT_NE(r.errors.front().find(c.error), std::string::npos) << c.what << ": " << r.errors.front();
        EXPECT_EQ(parent->ChildCount(), 0) << c.what;
        engine::Destroy(parent);
    }
    // Too deep for the loader's limit.
    std::string deep = R"({"root": )";
    for (std::size_t i = 0; i < UITemplate::kMaxDepth + 2; ++i)
        deep += R"({"name": "n", "children": [)";
    EXPECT_FALSE(UITemplate::BuildText(deep, nullptr).Ok());
}

TEST_F(TemplateLintTest, ATooltipBuildsFromItsTemplateAndPointsItsArrow) {
    // Load takes a template's name instead of its text, so the asset folder has to be set before
    // the call.
    engine::Storage::SetFolders(std::filesystem::temp_directory_path(), MUDFRONT_SOURCE_ASSETS_DIR);
    UITemplate::Result r = UITemplate::Load("ToolTipComponent", nullptr);
    ASSERT_TRUE(r.Ok());
    auto* tip = r.root->GetComponent<ToolTipComponentCtrl>();
    ASSERT_NE(tip, nullptr);
    tip->SetData("Dig in here", ToolTipComponentCtrl::Direction::TOP);
    EXPECT_EQ(tip->Text->GetText(), "Dig in here");
    EXPECT_TRUE(tip->arrowTop->ActiveSelf());
    EXPECT_FALSE(tip->arrowLeft->ActiveSelf());
    auto* rt = r.root->GetComponent<engine::RectTransform>();
    // The pivot is the middle of the bottom edge, so a TOP tooltip rises above the point it is
    // placed at.
    EXPECT_EQ(rt->pivot, (engine::Vector2{0.5f, 0.0f}));
    // A missing template logs and builds nothing.
    EXPECT_EQ(UITemplate::Load("NoSuchTemplate", nullptr).root, nullptr);
}

}  // namespace
