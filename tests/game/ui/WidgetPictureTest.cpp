/*
 * Draws one board that shows the UI kit with its shipped art and writes it as a picture to look
 * at; the widgets themselves are not checked. Small helpers place sprites, labels, buttons and
 * templates by their lower-left corner, in units of the 1280 x 720 board or of the parent.
 * BuildBoard adds them from back to front, as later siblings are drawn over earlier ones. The test
 * opens the screen, loads the art and registers the classes before the board is built, then steps
 * the frames and saves the picture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplate.h"
#include "support/DriverLeaks.h"
#include "support/PictureScreen.h"
#include "support/UiArt.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/engine/ui/WidgetBoard.h"
#include "ui/ButtonLooksCtrl.h"
#include "ui/PopupComponentCtrl.h"
#include "ui/ResourceItemCtrl.h"
#include "ui/TabComponentCtrl.h"
#include "ui/ToolTipComponentCtrl.h"

namespace {

using namespace engine;

// The mud colour fills the background, ink is for text on light surfaces, and cream is for text on
// dark or coloured ones.
constexpr Color kMud{0.31f, 0.26f, 0.19f, 1};
constexpr Color kInk{0.17f, 0.16f, 0.13f, 1};
constexpr Color kCream{0.95f, 0.9f, 0.78f, 1};

Image* Sprite(const std::string& name, GameObject* parent, float x, float y, float w, float h,
              bool sliced = false) {
    Image* img = UiTest::MakeImage(name, parent, x, y, w, h);
    // The name serves both as the object's name and as the key of the art. If no sprite has that
    // name, the image stays on the board without one.
    if (const engine::Sprite* s = UISprites::Find(name)) img->sprite = *s;
    img->type = sliced ? Image::Type::Sliced : Image::Type::Simple;
    // A sliced image stretches its middle to fill the box, so its proportions are free. Icons and
    // pictures keep their shape inside the box.
    img->preserveAspect = !sliced;
    return img;
}

Text* Label(GameObject* parent, const std::string& text, int size, Color color, TextAnchor anchor, float x,
            float y, float w, float h, const std::string& font = "text") {
    // The board's label fills its box less a small margin.
    RectTransform* box = UiTest::MakeRect("Box", parent, x - 8, y - 4, w + 16, h + 8);
    return WidgetBoard::Label(box->GetGameObject(), text, size, color, anchor, font);
}

Button* MakeButton(GameObject* parent, const std::string& sprite, float x, float y, float w, float h,
                   const std::string& text) {
    Image* img = Sprite(sprite, parent, x, y, w, h, true);
    auto* b = img->GetGameObject()->AddComponent<Button>();
    // The label leaves out the lowest 4 units, which lifts the centred text by 2: at a height of
    // 56 its middle is at 30 instead of 28.
    Label(img->GetGameObject(), text, 24, kCream, TextAnchor::MiddleCenter, 0, 4, w, h - 4, "display");
    return b;
}

// Places a template's root with its lower-left corner at (x, y) of the canvas.
GameObject* Place(const char* name, GameObject* parent, float x, float y) {
    // Null when the template could not be built, and callers skip that widget so that the rest of
    // the board is still drawn.
    GameObject* o = UITemplate::Load(name, parent).root;
    if (o == nullptr) return nullptr;
    auto* rt = o->GetComponent<RectTransform>();
    // With both anchors in one corner, sizeDelta is the plain width and height, which the tab bar
    // relies on when it sets the size of its tabs.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {x, y};
    return o;
}

// The UI kit on one 1280 x 720 board, drawn with the shipped art: a titled panel with buttons, a tab
// bar over unit cards and a bar, resource items, booster and crate icons, the glyphs, a popup, a
// tooltip, toggles, an input field and a button's badge.
void BuildBoard(GameObject* root) {
    // The size of zero does not matter, because Stretch makes the image fill the root. It is added
    // first so that everything else is drawn over it.
    Image* bg = UiTest::MakeImage("Background", root, 0, 0, 0, 0);
    bg->Rect()->Stretch();
    bg->color = kMud;

    // Orders panel.
    Image* panel = Sprite("ui_panel", root, 30, 380, 600, 300, true);
    GameObject* p = panel->GetGameObject();
    Image* ribbon = Sprite("ui_title_ribbon", p, 130, 262, 340, 60, true);
    Label(ribbon->GetGameObject(), "FIELD ORDERS", 30, kCream, TextAnchor::MiddleCenter, 20, 12, 300, 44,
          "display");
    Label(p, "Hold the second trench until the relief arrives at dawn. Keep the wire mended and the men fed.",
          24, kInk, TextAnchor::UpperLeft, 36, 100, 528, 150);
    MakeButton(p, "ui_button_green", 30, 28, 130, 56, "ADVANCE");
    MakeButton(p, "ui_button_yellow", 170, 28, 130, 56, "HOLD");
    MakeButton(p, "ui_button_red", 310, 28, 130, 56, "RETREAT");
    // This button also has its interaction switched off, to go with the grey art.
    MakeButton(p, "ui_button_grey", 450, 28, 120, 56, "WAIT")->interactable = false;

    // Tab bar over the troop cards.
    Image* tabsPanel = Sprite("ui_panel_dark", root, 660, 380, 590, 262, true);
    const char* tabNames[] = {"TROOPS", "SUPPORT", "VEHICLES"};
    for (int i = 0; i < 3; ++i) {
        // Tabs 188 wide are set 196 apart, leaving gaps of 8. The last one ends at 670 + 392 + 188
        // = 1250, the right edge of the panel, and the row overlaps the panel's top at 642 by 6.
        GameObject* tab = Place("TabItemButton", root, 670.0f + i * 196, 636);
        if (tab == nullptr) continue;
        tab->GetComponent<RectTransform>()->sizeDelta = {188, 56};
        tab->Find("Label")->GetComponent<Text>()->SetText(tabNames[i]);
        tab->GetComponent<TabItemButtonCtrl>()->SetSelected(i == 0);
    }
    GameObject* tp = tabsPanel->GetGameObject();
    // The columns are the card's background, its picture and its caption. The last row is the
    // locked slot, whose caption is cream instead of ink.
    const char* cards[][3] = {{"ui_card", "thumb_soldier", "RIFLEMAN"},
                              {"ui_card_selected", "thumb_m4_sherman", "TANK"},
                              {"ui_card", "thumb_fighter_jet", "FIGHTER"},
                              {"ui_slot_empty", "ui_icon_lock", "LOCKED"}};
    for (int i = 0; i < 4; ++i) {
        // Cards 122 wide are set 138 apart, so the gaps are 16 and the last card ends at 564,
        // close to the right end of the bar below at 562.
        const float x = 28.0f + i * 138;
        Image* card = Sprite(cards[i][0], tp, x, 74, 122, 160, true);
        Sprite(cards[i][1], card->GetGameObject(), 11, 40, 100, 100);
        Label(card->GetGameObject(), cards[i][2], 18, i == 3 ? kCream : kInk, TextAnchor::MiddleCenter, 0, 10,
              122, 28, "display");
    }
    Image* frame = Sprite("ui_bar_frame", tp, 28, 20, 534, 30, true);
    // The fill is 320 units wide, about 0.6 of the frame's 534, to agree with the 420 / 700 of the
    // label.
    Image* fill = Sprite("ui_bar_fill", frame->GetGameObject(), 4, 4, 320, 22, true);
    (void)fill;
    Label(frame->GetGameObject(), "XP 420/700", 18, kCream, TextAnchor::MiddleCenter, 0, 0, 534, 30,
          "display");

    // Resources, boosters, crates.
    const char* resources[][2] = {{"resource_coins", "1250"}, {"resource_cash", "480"},
                                  {"resource_courage", "35"}, {"resource_rage", "12"},
                                  {"resource_fuel", "18"},    {"resource_experience", "7"}};
    for (int i = 0; i < 6; ++i) {
        GameObject* item = Place("ResourceItem", root, 30.0f + i * 100, 260);
        if (item == nullptr) continue;
        auto* ctrl = item->GetComponent<ResourceItemCtrl>();
        // The icon is chosen by sprite name and the count is written directly, so the board needs
        // no item records.
        ResourceItemCtrl::ShowIcon(ctrl->Icon, resources[i][0]);
        ctrl->CountText->SetText(resources[i][1]);
        ctrl->Glow->SetActive(i == 0);
    }
    const char* icons[] = {"booster_artillery_icon",  "booster_attack_icon",        "booster_medic_icon",
                           "booster_production_icon", "booster_reinforcement_icon", "booster_shield_icon",
                           "booster_timefiller_icon", "crate_military_icon",        "crate_legendary_icon",
                           "crate_booster_icon"};
    for (int i = 0; i < 10; ++i)
        Sprite(icons[i], root, 30.0f + i * 60, 180, 56, 56);
    const char* glyphs[] = {"back", "home",       "close", "pause", "play", "lock",  "settings",
                            "star", "star_empty", "check", "plus",  "info", "music", "sound"};
    // Fourteen buttons 40 wide, set 43 apart, end at 629, just inside the right edge of the orders
    // panel at 630. The 28-unit glyph is centred on its 40 x 48 button by the offsets 6 and 10.
    for (int i = 0; i < 14; ++i) {
        Image* b = Sprite("ui_button_blue", root, 30.0f + i * 43, 110, 40, 48, true);
        Sprite(std::string("ui_icon_") + glyphs[i], b->GetGameObject(), 6, 10, 28, 28);
    }
    Image* toggleOn = Sprite("ui_toggle_on", root, 30, 40, 64, 32);
    Image* toggleOff = Sprite("ui_toggle_off", root, 104, 40, 64, 32);
    (void)toggleOn;
    (void)toggleOff;
    Image* field = Sprite("ui_input", root, 190, 30, 300, 52, true);
    RectTransform* tr = UiTest::MakeRect("Text", field->GetGameObject(), 14, 6, 272, 40);
    auto* text = tr->GetGameObject()->AddComponent<Text>();
    text->SetFontSize(24);
    text->SetAlignment(TextAnchor::MiddleLeft);
    text->color = kInk;
    auto* input = field->GetGameObject()->AddComponent<InputField>();
    // The field writes its content into this text component, so the two are joined before SetText
    // is called.
    input->textComponent = text;
    input->SetText("Sergeant Hale");

    // A shop button with its badge and shine.
    Button* shop = MakeButton(root, "ui_button_yellow", 510, 30, 120, 56, "SHOP");
    GameObject* badge = Sprite("ui_badge", shop->GetGameObject(), 92, 34, 36, 36)->GetGameObject();
    // Sprite named this object after its art. It is renamed, and so is the label below, because
    // the notification control finds its parts by the names Badge and Text.
    badge->name = "Badge";
    Label(badge, "3", 20, kCream, TextAnchor::MiddleCenter, 0, 0, 36, 36, "display")->GetGameObject()->name =
        "Text";
    shop->GetGameObject()->AddComponent<UIShiny>();
    auto* notify = shop->GetGameObject()->AddComponent<NotifyButtonCtrl>();
    // This button is made in code and not from a template, so the bindings are run by hand, once
    // the named children and the shine are in place.
    NotifyButtonCtrl::Bindings(notify);
    notify->ShowNotificationComponent(true, "3");

    // A popup hanging below its point, listing maps, and a tooltip above its point.
    auto* host = UiTest::MakeRect("Popups", root, 0, 0, 0, 0);
    host->Stretch();
    if (GameObject* o = UITemplate::Load("PopupComponent", host->GetGameObject()).root) {
        auto* popup = o->GetComponent<PopupComponentCtrl>();
        PopupComponentOptions options;
        options.title = "CHOOSE A FRONT";
        options.direction = PopupComponentCtrl::Direction::BOTTOM;
        options.position = {820, 352};
        // SetData is called on the popup itself and not through the UIController, so the board
        // needs no controller or blocker.
        popup->SetData(&options);
        const char* maps[] = {"location_western_front", "location_gallipoli", "location_somme", "map_somme"};
        for (int i = 0; i < 4; ++i)
            Sprite(maps[i], popup->DataList->GetGameObject(), 0, 0, 56, 56);
    }
    // The arrow spans x from 800 to 840, so its middle is at the popup's point, 820, and it stands
    // on top of it.
    Sprite("ui_arrow", root, 800, 352, 40, 40);
    if (GameObject* o = UITemplate::Load("ToolTipComponent", host->GetGameObject()).root) {
        o->GetComponent<ToolTipComponentCtrl>()->SetData("Tap a crate to open it",
                                                         ToolTipComponentCtrl::Direction::TOP);
        auto* rt = o->GetComponent<RectTransform>();
        // The pivot is left as SetData chose it for TOP, the middle of the bottom edge. The
        // tooltip therefore spans x from 980 to 1240 and starts at y 200, centred above the crate,
        // whose middle is at 1110 and whose top is at 176.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = {1110, 200};
        rt->sizeDelta = {260, 64};
    }
    Sprite("crate_legendary_icon", root, 1070, 96, 80, 80);
    // The glow is added before the landship so that it shines from behind. Both are centred at x
    // 1215.
    Sprite("ui_glow", root, 1160, 70, 110, 110);
    Sprite("item_thumb_landship", root, 1170, 86, 90, 80);
}

// `make screens` sets MUDFRONT_SCREENS to a folder: the board is written there as widgets.png.
TEST_F(UiTest, WidgetBoardPictureForScreens) {
    // Leaves before a screen is opened, so ordinary test runs do not need one.
    if (PictureScreen::Folder().empty()) GTEST_SKIP() << "MUDFRONT_SCREENS not set";
    // Declared outside the inner block, so it is still in force while the screen is being closed.
    DriverLeakPass driverLeaks;
    UIScreen::Reset();
    {
        PictureScreen screen;
        // A failure here returns before the art is loaded, so the unload at the end is not missed.
        ASSERT_TRUE(screen.IsOpen());
        uiart::Load();
        RegisterUIClasses();
        GameObject::Create("Camera")->AddComponent<Camera>();
        BuildBoard(MakeCanvas("Widgets", 0)->GetGameObject());
        // Two frames run before the picture is taken, so that the new objects have started and
        // been drawn.
        Step(2);
        PictureScreen::Write("widgets.png");
    }
    // The art is released after the inner block has closed the screen that was drawing it.
    uiart::Unload();
}

}  // namespace
