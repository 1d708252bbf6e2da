/*
 * Builds the game's small UI widgets on a canvas and drives them as play would, by calls, button
 * events and stepped frames, then reads back sprites, colours, active flags and rectangles.
 * Templates supply most of the objects and connect their handlers and named children, while a few
 * widgets are put together in code. A Step advances time by a sixtieth of a second per frame, and
 * the timing tests set the time scale to zero to tell game time from real time. Screen size, safe
 * area and art are shared state, so the fixture or the test that sets them also puts them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UITemplate.h"
#include "game/progress/StoreFixture.h"
#include "progress/LocalStore2.h"
#include "support/UiArt.h"
#include "ui/ButtonLooksCtrl.h"
#include "ui/PopupComponentCtrl.h"
#include "ui/ResourceItemCtrl.h"
#include "ui/SafeAreaPanelCtrl.h"
#include "ui/TabComponentCtrl.h"
#include "ui/TimedWidgets.h"
#include "ui/ToolTipComponentCtrl.h"
#include "ui/TutorialTooltipCtrl.h"
#include "ui/UIController.h"

namespace {

using engine::GameObject;
using engine::UITemplate;

// The widgets built from the shipped templates and art on a 1280 x 720 canvas, with the store and
// a configuration from code.
class WidgetKitTest : public storetest::StoreTest {
protected:
    static void SetUpTestSuite() { uiart::Load(); }
    static void TearDownTestSuite() { uiart::Unload(); }
    // The screen size is fixed before the canvas is made, because the popup positions and
    // safe-area fractions below are worked out for 1280 x 720. The classes are registered here
    // too, since a template that names an unregistered class fails to build.
    void SetUp() override {
        StoreTest::SetUp();
        engine::Storage::SetFolders(folder.Path(), MUDFRONT_SOURCE_ASSETS_DIR);
        engine::Storage::SetGeneratedAssetsDir(MUDFRONT_GENERATED_DIR);
        RegisterUIClasses();
        engine::UIScreen::SetSize(1280, 720);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
    }
    void TearDown() override {
        // The screen size is static and would carry over into later tests.
        engine::UIScreen::Reset();
        StoreTest::TearDown();
    }
    // Errors are reported without stopping the test and the root may then be null, so callers
    // check it before they use it.
    GameObject* Build(const char* doc) {
        UITemplate::Result r = UITemplate::BuildText(doc, canvas);
        std::string all;
        for (const auto& e : r.errors)
            all += "\n  " + e;
        EXPECT_TRUE(r.Ok()) << all;
        return r.root;
    }
    // A missing image or sprite gives an empty name, so a comparison fails with a readable message
    // instead of following a null pointer.
    static std::string SpriteName(const engine::Image* image) {
        return image != nullptr && image->sprite ? image->sprite->name : std::string();
    }

    GameObject* canvas = nullptr;
};

// A popup hangs off its point on the side its direction names, with that side's bubble; a second
// popup replaces the first instead of leaving it on screen, and hiding removes it and the blocker.
TEST_F(WidgetKitTest, PopupPointsFromItsSideAndOnlyOneShowsAtATime) {
    auto* ui = GameObject::Create("UI")->AddComponent<UIController>();
    ui->PopupOverlay = canvas;
    // The blocker starts hidden, so finding it active later shows that ShowPopup turned it on. It
    // shares the canvas with the popups, which is why they are counted below by component and not
    // by number of children.
    ui->PopupBlocker = GameObject::Create("Blocker", canvas);
    ui->PopupBlocker->SetActive(false);

    PopupComponentOptions options;
    options.title = "Colours";
    options.direction = PopupComponentCtrl::Direction::TOP;
    options.position = {640, 300};
    ui->ShowPopup(options);
    PopupComponentCtrl* first = PopupComponentCtrl::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ui->PopupBlocker->ActiveSelf());
    auto* rt = first->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rt->pivot, (engine::Vector2{0.5f, 0.0f}));
    const engine::Rect r = rt->CanvasRect();
    // The pivot lies in the middle of the bottom edge, so half the width added to the left edge
    // must give back the point's x of 640, whatever size the popup takes.
    EXPECT_FLOAT_EQ(r.x + r.width / 2, 640.0f);
    EXPECT_FLOAT_EQ(r.y, 300.0f);  // above its point
    EXPECT_EQ(SpriteName(first->BoxImage), "ui_bubble_top");
    EXPECT_TRUE(first->TitleText->GetGameObject()->ActiveSelf());

    // An empty title must hide the title's object, which the first popup showed.
    options.title.clear();
    options.direction = PopupComponentCtrl::Direction::LEFT;
    ui->ShowPopup(options);
    PopupComponentCtrl* second = PopupComponentCtrl::instance;
    ASSERT_NE(second, nullptr);
    int popups = 0;
    // No frame is stepped between the two ShowPopup calls and this count, so the first popup has
    // to leave the canvas at once and not at the end of a frame.
    for (GameObject* c : canvas->Children())
        popups += c->GetComponent<PopupComponentCtrl>() != nullptr ? 1 : 0;
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(SpriteName(second->BoxImage), "ui_bubble_left");
    // A LEFT popup ends at its point, so its right edge, x plus width, is compared with 640.
    EXPECT_FLOAT_EQ(second->GetComponent<engine::RectTransform>()->CanvasRect().x +
                        second->GetComponent<engine::RectTransform>()->CanvasRect().width,
                    640.0f);  // left of its point
    EXPECT_FALSE(second->TitleText->GetGameObject()->ActiveSelf());

    ui->HidePopup();
    EXPECT_EQ(PopupComponentCtrl::instance, nullptr);
    EXPECT_FALSE(ui->PopupBlocker->ActiveSelf());
    for (GameObject* c : canvas->Children())
        EXPECT_EQ(c->GetComponent<PopupComponentCtrl>(), nullptr);
}

TEST_F(WidgetKitTest, TabBarSelectsOneTabAndItsContentByButtonOrCall) {
    // The three pages stand ready under Contents and are matched with the tabs by position. The
    // tab buttons themselves come from the options given to SetData.
    GameObject* root = Build(R"({"class": "TabComponentCtrl", "root": {"name": "Tabs", "children": [
        {"name": "Tabs", "layout": {"type": "horizontal"}},
        {"name": "Contents", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]}})");
    ASSERT_NE(root, nullptr);
    auto* bar = root->GetComponent<TabComponentCtrl>();
    // Starts at -1, which is no tab's index, so a missing event cannot be taken for a selection.
    int raised = -1;
    bar->onSelectTab.Add([&](int i) { raised = i; });
    TabComponentOptions options;
    for (int i = 0; i < 3; ++i) {
        auto tab = std::make_shared<TabItemButtonOptions>();
        tab->id = i;
        tab->tabIndex = i;
        options.list.push_back(tab);
    }
    bar->SetData(&options);
    ASSERT_EQ(bar->tabs.size(), 3u);

    bar->SelectTab(1);
    EXPECT_EQ(raised, 1);
    // Each tab is checked for both states: the chosen one is fully opaque with its page shown, the
    // other two are at half alpha with their pages hidden.
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(bar->tabs[p]->isSelected, p == 1);
        EXPECT_FLOAT_EQ(bar->tabs[p]->GetComponent<engine::Image>()->color.a, p == 1 ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(bar->tabs[p]->ToggleGraphic->color.a, p == 1 ? 1.0f : 0.5f);
        EXPECT_EQ(bar->tabContents[p]->ActiveSelf(), p == 1);
    }
    // A tap on the third button goes through its template's handler to the bar.
    bar->tabs[2]->GetComponent<engine::Button>()->onClick.Raise();
    // The bar was on tab 1, so this also shows that a tap clears the earlier selection and raises
    // the same event as a call.
    EXPECT_EQ(bar->selectedTabIndex, 2);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(bar->tabContents[2]->ActiveSelf());
    EXPECT_FALSE(bar->tabContents[1]->ActiveSelf());
}

TEST_F(WidgetKitTest, ResourceIconsByItemAndAMissingSpriteLeavesTheIconEmpty) {
    GameObject* root = UITemplate::Load("ResourceItem", canvas).root;
    ASSERT_NE(root, nullptr);
    auto* item = root->GetComponent<ResourceItemCtrl>();
    struct Case {
        int itemId;
        const char* sprite;
    };
    for (const Case& c : {Case{106, "booster_production_icon"}, Case{292, "crate_legendary_icon"},
                          Case{545, "item_thumb_bomber"}}) {
        // One item is refilled for all the cases, so the glow that 292 turns on must go off again
        // for 545.
        item->SetData({c.itemId, 7, true, c.itemId == 292});
        EXPECT_EQ(SpriteName(item->Icon), c.sprite);
        EXPECT_TRUE(item->Icon->IsEnabled());
        EXPECT_EQ(item->CountText->GetText(), "7");
        EXPECT_EQ(item->Glow->ActiveSelf(), c.itemId == 292);
    }
    // Coins have a resource record here, but its sprite name is empty: logged, no icon.
    engine::LogCapture log;
    item->SetData({148, 3, true, false});
    EXPECT_FALSE(item->Icon->IsEnabled());
    EXPECT_TRUE(log.Contains("no sprite"));
    item->HideCountText();
    EXPECT_FALSE(item->CountText->GetGameObject()->ActiveSelf());
}

TEST_F(WidgetKitTest, ButtonLooksFromTemplateComponents) {
    // Look takes its sprites and colours for the two states from component fields. Menu has
    // children named Badge, Text and Glow, which supply the notification parts read below.
    GameObject* root = Build(R"({"root": {"name": "Panel", "children": [
        {"name": "Look", "image": {"sprite": "ui_button_green"}, "text": {"text": "Go"},
         "components": [{"class": "StateChangerCtrl", "enabledSprite": "ui_button_green",
                         "disabledSprite": "ui_button_grey", "disabledSpriteColor": "#80808080",
                         "disabledTextColor": "#ff0000"}]},
        {"name": "Menu", "image": {"sprite": "ui_button_blue"}, "button": {}, "shiny": true,
         "components": [{"class": "NotifyButtonCtrl"}, {"class": "DefaultButtonCtrl", "analyticsEventName": "menu"}],
         "children": [{"name": "Badge", "image": {"sprite": "ui_badge"}, "children": [{"name": "Text", "text": {}}]},
                      {"name": "Glow", "image": {"sprite": "ui_glow"}}]}]}})");
    ASSERT_NE(root, nullptr);
    auto* look = root->Find("Look")->GetComponent<StateChangerCtrl>();
    look->ChangeState(false);
    auto* image = root->Find("Look")->GetComponent<engine::Image>();
    EXPECT_EQ(SpriteName(image), "ui_button_grey");
    // The disabled colour #80808080 has 0x80 as its last byte, which is alpha: 128 of 255, about
    // 0.5.
    EXPECT_FLOAT_EQ(image->color.a, 128.0f / 255.0f);
    // The disabled text colour #ff0000 has no green, so a zero here shows that the text changed
    // along with the image.
    EXPECT_FLOAT_EQ(root->Find("Look")->GetComponent<engine::Text>()->color.g, 0.0f);
    look->ChangeState(true);
    // Enabling restores the sprite and full alpha, so the disabled tint must not stay on the
    // image.
    EXPECT_EQ(SpriteName(image), "ui_button_green");
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);

    // The badge starts hidden; showing it shows its glow and shine and sets its text.
    GameObject* menu = root->Find("Menu");
    auto* notify = menu->GetComponent<NotifyButtonCtrl>();
    EXPECT_FALSE(notify->NotificationComponent->ActiveSelf());
    EXPECT_FALSE(notify->Glow->ActiveSelf());
    EXPECT_FALSE(menu->GetComponent<engine::UIShiny>()->IsEnabled());
    notify->ShowNotificationComponent(true, "3");
    EXPECT_TRUE(notify->NotificationComponent->ActiveSelf());
    EXPECT_TRUE(notify->Glow->ActiveSelf());
    EXPECT_EQ(notify->NotificationText->GetText(), "3");
    EXPECT_TRUE(menu->GetComponent<engine::UIShiny>()->IsEnabled());

    // The default button animates instead of tinting, and its press dips on real time, paused too.
    auto* button = menu->GetComponent<engine::Button>();
    EXPECT_EQ(button->transition, engine::Button::Transition::Animation);
    EXPECT_EQ(menu->GetComponent<DefaultButtonCtrl>()->analyticsEventName, "menu");
    auto* group = menu->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // The pressed alpha is written directly in place of a real press, and the button then has to
    // bring it back to 1.
    group->alpha = DefaultButtonCtrl::kPressedAlpha;
    engine::Time::timeScale = 0.0f;
    // Twelve frames are 0.2 s of real time. Game time stands still at scale zero, so an animation
    // that used it would leave the alpha at its pressed value.
    Step(12);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    // Fields that name nothing are template errors.
    UITemplate::Result bad = UITemplate::BuildText(
        R"({"root": {"name": "A", "components": [{"class": "StateChangerCtrl", "enabledSprite": "nope"},
                                                 {"class": "NoSuchCtrl"}]}})",
        canvas);
    EXPECT_FALSE(bad.Ok());
    // Two errors show that the builder carries on after the first bad component, and they come in
    // the order of the template.
    ASSERT_EQ(bad.errors.size(), 2u);
    EXPECT_NE(bad.errors[0].find("\"nope\""), std::string::npos);
    EXPECT_NE(bad.errors[1].find("\"NoSuchCtrl\""), std::string::npos);
}

// The hint shows once: its button's first tap stores the id and removes it, and it never comes back.
TEST_F(WidgetKitTest, TutorialTooltipShowsUntilItsButtonIsTapped) {
    // The store lives through both builds, because the second hint learns from it that the first
    // was tapped.
    LocalStore2 store;
    GameObject::Create("UI")->AddComponent<UIController>();
    // The position "." stands for the hint's own object, so the tooltip becomes a child of Spot.
    // The button sits on Shop, the parent of Spot, and the hint has to react to that one.
    const char* doc = R"({"root": {"name": "Shop", "image": {}, "button": {}, "children": [
        {"name": "Spot", "components": [{"class": "TutorialTooltipCtrl", "id": "shop_hint", "message": "Buy here",
                                         "direction": "TOP", "position": "."}]}]}})";
    GameObject* root = Build(doc);
    ASSERT_NE(root, nullptr);
    auto* hint = root->Find("Spot")->GetComponent<TutorialTooltipCtrl>();
    // No frame has been stepped, so the tooltip must already exist when the build returns.
    GameObject* tip = hint->ToolTipInstance();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Parent(), root->Find("Spot"));
    EXPECT_EQ(tip->GetComponent<ToolTipComponentCtrl>()->Text->GetText(), "Buy here");
    EXPECT_TRUE(tip->GetComponent<ToolTipComponentCtrl>()->arrowTop->ActiveSelf());

    root->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_TRUE(store.IsTutorialTooltipPlayed("shop_hint"));
    // The tooltip is gone as soon as the click has been handled, again without a frame in between.
    EXPECT_EQ(hint->ToolTipInstance(), nullptr);

    // The same text gives the same id, which is now stored, so this second copy must create no
    // tooltip at all.
    GameObject* again = Build(doc);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Find("Spot")->GetComponent<TutorialTooltipCtrl>()->ToolTipInstance(), nullptr);
    EXPECT_EQ(again->Find("Spot")->ChildCount(), 0);
}

TEST_F(WidgetKitTest, SafeAreaPanelFollowsTheScreensSafeArea) {
    // The detector raises the change event that the panel follows, so one has to exist in the
    // scene.
    GameObject* detector = GameObject::Create("Detector");
    detector->AddComponent<SafeAreaDetection>();
    GameObject* root = Build(R"({"root": {"name": "Safe", "rect": "stretch",
                                          "components": [{"class": "SafeAreaPanelCtrl"}]}})");
    ASSERT_NE(root, nullptr);
    auto* rt = root->GetComponent<engine::RectTransform>();
    // With no safe area set, the panel covers the whole screen.
    EXPECT_EQ(rt->anchorMin, (engine::Vector2{0, 0}));
    EXPECT_EQ(rt->anchorMax, (engine::Vector2{1, 1}));
    int changes = 0;
    // The event is static and the handler captures a local, so it is registered under an owner and
    // removed before the test ends.
    SafeAreaDetection::OnSafeAreaChanged.Add([&](engine::Rect) { ++changes; }, this);
    engine::UIScreen::SetSafeArea(engine::Rect{64, 0, 1152, 688});
    Step(2);
    // Two frames pass but the area changed once, so the event must not be raised again for an
    // unchanged area.
    EXPECT_EQ(changes, 1);
    // Anchors are fractions of the screen. The left edge is 64 / 1280 = 0.05 and the right edge is
    // (64 + 1152) / 1280 = 0.95. The top is 688 / 720, which leaves 32 units free above the panel.
    EXPECT_FLOAT_EQ(rt->anchorMin.x, 64.0f / 1280.0f);
    EXPECT_FLOAT_EQ(rt->anchorMin.y, 0.0f);
    EXPECT_FLOAT_EQ(rt->anchorMax.x, 1216.0f / 1280.0f);
    EXPECT_FLOAT_EQ(rt->anchorMax.y, 688.0f / 720.0f);
    SafeAreaDetection::OnSafeAreaChanged.RemoveOwner(this);
    // Drops the area set above, which is shared by the whole process.
    engine::UIScreen::SetSafeArea(std::nullopt);
}

TEST_F(WidgetKitTest, SpriteSheetRunsOnGameTimeFromTheTopRowDown) {
    GameObject* o = GameObject::Create("Sheet", canvas);
    o->AddComponent<engine::RectTransform>();
    auto* raw = o->AddComponent<engine::RawImage>();
    raw->texture = std::make_shared<engine::Texture>(64, 32);
    auto* sheet = o->AddComponent<UISpriteAnimationCtrl>();
    sheet->tilesX = 4;
    sheet->tilesY = 2;
    sheet->framesCount = 8;
    sheet->fps = 10.0f;
    sheet->SetFrame(5);  // second column of the lower row
    // Frame 5 of a sheet four wide is column 1, row 1, so x is 1 / 4. Rows count from the top
    // while v grows upwards, so the lower of two rows starts at 0. A cell measures 1 / 4 by 1 / 2.
    EXPECT_EQ(raw->uvRect, (engine::Rect{0.25f, 0.0f, 0.25f, 0.5f}));
    sheet->SetFrame(2);  // third column of the top row
    EXPECT_EQ(raw->uvRect, (engine::Rect{0.5f, 0.5f, 0.25f, 0.5f}));
    // At 10 frames a second 0.55 s makes 5.5, cut down to 5. The run counts from the start of the
    // sheet and not from frame 2 set above, which would have given 7.
    Step(33);  // 0.55 s of game time: frame 5
    EXPECT_FLOAT_EQ(sheet->currentFrame, 5.0f);
    engine::Time::timeScale = 0.0f;
    // A whole second passes with game time stopped, and the frame must not move.
    Step(60);
    EXPECT_FLOAT_EQ(sheet->currentFrame, 5.0f);
}

TEST_F(WidgetKitTest, DelayedEnablerCountsRealTimeEachTimeItIsEnabled) {
    // Each entry pairs a child's name with a delay in seconds. Later starts hidden and Soon starts
    // shown, so both changes can be seen.
    GameObject* timer = Build(R"({"root": {"name": "Timer",
        "components": [{"class": "EnableObjectAfterDelay", "enable": [["Later", 1.0]], "disable": [["Soon", 0.5]]}],
        "children": [{"name": "Later", "active": false}, {"name": "Soon"}]}})");
    ASSERT_NE(timer, nullptr);
    GameObject* root = canvas;
    GameObject* onClose = GameObject::Create("OnClose", root);
    onClose->SetActive(false);
    auto* enabler = timer->GetComponent<EnableObjectAfterDelay>();
    enabler->isEnableObjectOnDisable = true;
    enabler->EnableobjectOndisable = onClose;
    engine::Time::timeScale = 0.0f;  // paused: the delays still run
    // Forty frames are about 0.67 s, past the 0.5 s of Soon but short of the 1.0 s of Later.
    Step(40);
    EXPECT_FALSE(timer->Find("Soon")->ActiveSelf());
    EXPECT_FALSE(timer->Find("Later")->ActiveSelf());
    // Seventy frames in all, about 1.17 s, take the timer past the delay of Later.
    Step(30);
    EXPECT_TRUE(timer->Find("Later")->ActiveSelf());
    timer->SetActive(false);
    // This object is shown at the moment the timer is disabled, without a frame being stepped.
    EXPECT_TRUE(onClose->ActiveSelf());
    // The first run left Later on, so it is hidden again to make the second run visible.
    timer->Find("Later")->SetActive(false);
    timer->SetActive(true);
    // Fifty frames are about 0.83 s. If time from the first run were carried over, Later would
    // already be on, so the delay must start afresh when the timer is enabled.
    Step(50);
    EXPECT_FALSE(timer->Find("Later")->ActiveSelf());
    Step(20);
    EXPECT_TRUE(timer->Find("Later")->ActiveSelf());
}

}  // namespace
