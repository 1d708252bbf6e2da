/*
 * Tests how interface pictures and templates get from the asset folders into the engine. The
 * sprite tests fill temporary folders or use the repository's own art, run UISpriteLoader::LoadAll
 * and look the results up in UISprites. The template test rewrites a file between calls to
 * UITemplate::Load and checks which version comes back. The sprite registry, the texture registry
 * and Storage are shared by all tests, so the sprite fixture clears them around each one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/image/ImageCodec.h"
#include "engine/log/Log.h"
#include "engine/render/TextureAssets.h"
#include "engine/storage/Storage.h"
#include "engine/ui/UISpriteLoader.h"
#include "engine/ui/UITemplate.h"
#include "support/EngineTest.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using engine::Storage;
using engine::UISprites;

class UISpriteLoaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UISprites::Clear();
        engine::TextureAssets::Clear();
    }
    void TearDown() override {
        // Sprites refer to textures, so they are cleared first, and the base fixture is torn down
        // last.
        UISprites::Clear();
        engine::TextureAssets::Clear();
        Storage::Reset();
        EngineTest::TearDown();
    }
    // Encodes a solid, opaque picture of the given size. The bytes are returned as a string
    // because TempFolder::Write takes one; building it from iterators keeps the zero bytes.
    static std::string Png(int w, int h) {
        engine::Texture t(w, h);
        t.Fill({200, 100, 50, 255});
        const auto bytes = engine::ImageCodec::EncodePng(t);
        return std::string(bytes.begin(), bytes.end());
    }
};

// Both asset folders count, the stem is the name, the borders come from the slices file, and a
// picture or a border that is broken is named in the log without stopping the rest.
TEST_F(UISpriteLoaderTest, RegistersEveryPictureByStemWithItsBorders) {
    testing_storage::TempFolder assets, generated;
    assets.Write("ui/shipped_panel.png", Png(32, 16));
    assets.Write("ui/Window.json", "{}");
    generated.Write("ui/made_button.png", Png(24, 24));
    // The extension makes this a candidate for loading, but the content cannot be decoded.
    generated.Write("ui/broken.png", "not a picture");
    // The file mixes a valid entry, one of the wrong type and one for a picture that does not
    // exist. The four numbers run left, bottom, right, top, as the checks on the panel below show.
    assets.Write("art/ui/slices.json",
                 R"({"shipped_panel": [4, 3, 2, 1], "made_button": "wide", "absent": [1, 1, 1, 1]})");
    Storage::SetFolders(assets.Path() / "data", assets.Path());
    Storage::SetGeneratedAssetsDir(generated.Path());

    engine::LogCapture log;
    // Two of the three .png files count: shipped_panel and made_button, the latter despite its bad
    // border entry. The broken picture is left out, and Window.json is no picture.
    EXPECT_EQ(engine::UISpriteLoader::LoadAll(), 2);
    const engine::Sprite* panel = UISprites::Find("shipped_panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->rect.width, 32.0f);
    EXPECT_EQ(panel->rect.height, 16.0f);
    EXPECT_EQ(panel->border.left, 4.0f);
    EXPECT_EQ(panel->border.bottom, 3.0f);
    EXPECT_EQ(panel->border.right, 2.0f);
    EXPECT_EQ(panel->border.top, 1.0f);
    const engine::Sprite* button = UISprites::Find("made_button");
    ASSERT_NE(button, nullptr);
    // An unusable border entry costs the sprite its border, not its registration.
    EXPECT_TRUE(button->border.IsZero());
    EXPECT_EQ(UISprites::Find("broken"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "broken.png"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "\"made_button\""));
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names of the "- name" lines of every section of names.md whose title names sprites.
std::set<std::string> SpritesTheContentNames() {
    std::set<std::string> out;
    std::istringstream lines(ReadFile(std::filesystem::path(MUDFRONT_SOURCE_ASSETS_DIR) / "names.md"));
    // The flag carries over from line to line: each "## " title switches it on or off for the
    // lines that follow, up to the next such title.
    bool inSprites = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("## ", 0) == 0)
            inSprites =
                line.find("Sprites") != std::string::npos || line.find("sprites") != std::string::npos;
        else if (inSprites && line.rfind("- ", 0) == 0)
            out.insert(line.substr(2));
    }
    return out;
}

// The built art holds the shared chrome, the popup's bubbles and every sprite the content names,
// each a real picture; the stretchable chrome carries nine-slice borders.
TEST_F(UISpriteLoaderTest, ShippedArtCoversTheChromeAndTheContent) {
    Storage::SetFolders(std::filesystem::temp_directory_path(), MUDFRONT_SOURCE_ASSETS_DIR);
    Storage::SetGeneratedAssetsDir(MUDFRONT_GENERATED_DIR);
    engine::LogCapture log;
    engine::UISpriteLoader::LoadAll();
    EXPECT_EQ(log.Errors(), 0);

    const char* const sliced[] = {"ui_panel",      "ui_panel_dark",    "ui_title_ribbon", "ui_button_green",
                                  "ui_button_red", "ui_button_yellow", "ui_button_blue",  "ui_button_grey",
                                  "ui_bar_frame",  "ui_bar_fill",      "ui_tab",          "ui_tab_selected",
                                  "ui_card",       "ui_card_selected", "ui_slot_empty",   "ui_tooltip",
                                  "ui_bubble",     "ui_input",         "ui_bubble_left",  "ui_bubble_right",
                                  "ui_bubble_top", "ui_bubble_bottom"};
    const char* const plain[] = {"ui_icon_back",       "ui_icon_home",  "ui_icon_close",    "ui_icon_pause",
                                 "ui_icon_play",       "ui_icon_lock",  "ui_icon_settings", "ui_icon_star",
                                 "ui_icon_star_empty", "ui_icon_check", "ui_icon_plus",     "ui_icon_info",
                                 "ui_icon_music",      "ui_icon_sound", "ui_badge",         "ui_arrow",
                                 "ui_toggle_on",       "ui_toggle_off", "ui_shine",         "ui_glow"};
    for (const char* name : sliced) {
        const engine::Sprite* s = UISprites::Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_FALSE(s->border.IsZero()) << name << " has no nine-slice border";
        // The comparison is strict so that a middle remains to stretch: in a picture 32 wide,
        // borders of 15 and 16 leave one column, while 16 and 16 leave none.
        EXPECT_LT(s->border.left + s->border.right, s->rect.width) << name;
        EXPECT_LT(s->border.bottom + s->border.top, s->rect.height) << name;
    }
    std::set<std::string> wanted = SpritesTheContentNames();
    // Guards the loop below: if names.md were missing or its titles changed, the set would be
    // empty and no content sprite would be checked.
    EXPECT_TRUE(wanted.count("thumb_soldier") == 1 && wanted.count("swipe_thumb") == 1);
    wanted.insert(std::begin(plain), std::end(plain));
    for (const std::string& name : wanted) {
        const engine::Sprite* s = UISprites::Find(name);
        ASSERT_NE(s, nullptr) << name;
        // Something is drawn: a fair share of the picture is solid.
        const engine::Texture& t = *s->texture;
        // A pixel is solid when its alpha is above 100 of 255, and more than a fiftieth of them
        // must be. For 64 by 64 that is 4096 / 50 = 81 in whole numbers, so at least 82.
        int solid = 0;
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x)
                solid += t.GetPixel(x, y).a > 100 ? 1 : 0;
        EXPECT_GT(solid, t.Width() * t.Height() / 50) << name << " is (nearly) empty";
    }
}

// A template file is read once and built from memory after, until the file changes: a rewritten
// file, another assets folder and a broken file are each read afresh.
// The engine fixture ends the frame, so the copies built here are really destroyed.
class UITemplateFileTest : public EngineTest {};

TEST_F(UITemplateFileTest, AFileIsReadOnceUntilItChanges) {
    testing_storage::TempFolder first, second;
    first.Write("ui/Card.json", R"({"root": {"name": "Old"}})");
    second.Write("ui/Card.json", R"({"root": {"name": "Other"}})");
    Storage::SetFolders(first.Path() / "data", first.Path());
    // Loads the template and returns the root's name, or "" when nothing was built. The name is
    // copied before Destroy, so it does not depend on when the object goes away.
    auto built = [] {
        engine::GameObject* o = engine::UITemplate::Load("Card", nullptr).root;
        std::string name = o != nullptr ? o->name : "";
        if (o != nullptr) engine::Destroy(o);
        return name;
    };
    EXPECT_EQ(built(), "Old");
    EXPECT_EQ(built(), "Old");

    const std::filesystem::path file = first.Path() / "ui/Card.json";
    const auto written = std::filesystem::last_write_time(file);
    first.Write("ui/Card.json", R"({"root": {"name": "New"}})");
    // The time is moved on by hand because a rewrite this soon may get the same timestamp on a
    // coarse file system. The old and new texts are also equally long, so the size would not
    // reveal the change.
    std::filesystem::last_write_time(file, written + std::chrono::seconds(1));
    EXPECT_EQ(built(), "New");

    // The relative name stays the same and only the folder differs, so a copy remembered by name
    // alone would wrongly give "New".
    Storage::SetFolders(second.Path() / "data", second.Path());
    EXPECT_EQ(built(), "Other");

    second.Write("ui/Card.json", "{broken");
    std::filesystem::last_write_time(second.Path() / "ui/Card.json", written + std::chrono::seconds(2));
    // Two rounds show that a broken file is reported on every load, and that the earlier good copy
    // is not used in its place.
    for (int i = 0; i < 2; ++i) {
        engine::LogCapture log;
        EXPECT_EQ(built(), "");
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "does not parse"));
    }
    // This fixture adds no TearDown of its own, so the test lets go of the folders itself before
    // they are deleted.
    Storage::Reset();
}

}  // namespace
