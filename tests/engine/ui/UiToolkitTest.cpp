#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::CanvasGroup;
using engine::GameObject;
using engine::Image;
using engine::Input;
using engine::KeyCode;
using engine::Rect;
using engine::RectTransform;
using engine::UIScreen;
using engine::Vector2;

using UiToolkitTest = UiTest;

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST_F(UiToolkitTest, AnchorsAndPivotsFollowAResize) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    canvas->matchWidthOrHeight = 1.0f;  // height decides the scale
    // Pinned to the top-right corner by its own top-right corner.
    RectTransform* corner = MakeRect("Corner", canvas->GetGameObject(), 0, 0, 200, 100);
    corner->anchorMin = corner->anchorMax = {1, 1};
    corner->pivot = {1, 1};
    corner->anchoredPosition = {-10, -20};
    // Stretched along the bottom with 50 units of margin each side.
    RectTransform* bar = MakeRect("Bar", canvas->GetGameObject(), 0, 0, -100, 80);
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0};
    bar->pivot = {0.5f, 0};
    // Centred child of the bar, pivot in its middle.
    RectTransform* dot = MakeRect("Dot", bar->GetGameObject(), 0, 0, 40, 40);
    dot->anchorMin = dot->anchorMax = {0.5f, 0.5f};
    dot->pivot = {0.5f, 0.5f};

    ExpectRect(corner->CanvasRect(), 1280 - 10 - 200, 720 - 20 - 100, 200, 100);
    ExpectRect(bar->CanvasRect(), 50, 0, 1180, 80);
    ExpectRect(dot->CanvasRect(), 640 - 20, 40 - 20, 40, 40);

    // A wider screen at the same height: same scale, more canvas width.
    UIScreen::SetSize(1920, 720);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    ExpectRect(corner->CanvasRect(), 1920 - 210, 600, 200, 100);
    ExpectRect(bar->CanvasRect(), 50, 0, 1820, 80);
    ExpectRect(dot->CanvasRect(), 960 - 20, 20, 40, 40);

    // Half the height: everything at half scale, the canvas keeps 720 units of height.
    UIScreen::SetSize(640, 360);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    ExpectRect(corner->CanvasRect(), 1280 - 210, 600, 200, 100);
    const Vector2 screen = canvas->CanvasToScreen({1070, 600});
    EXPECT_FLOAT_EQ(screen.x, 535);
    EXPECT_FLOAT_EQ(screen.y, 300);
    EXPECT_FLOAT_EQ(canvas->ScreenToCanvas(screen).x, 1070);
}

TEST_F(UiToolkitTest, HitTestTakesTheTopmostAcrossCanvasesAndSkipsNonBlockingGroups) {
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 10);
    Image* under = MakeImage("Under", low->GetGameObject(), 100, 100, 200, 200);
    Image* lowTop = MakeImage("LowTop", low->GetGameObject(), 150, 150, 50, 50);
    Image* popup = MakeImage("Popup", high->GetGameObject(), 100, 100, 100, 100);
    (void)under;

    // The higher canvas wins where it covers, even though it was made later and is smaller.
    EXPECT_EQ(engine::EventSystem::Raycast({160, 160}), popup->GetGameObject());
    // Outside it, the later sibling of the lower canvas is on top of the earlier one.
    EXPECT_EQ(engine::EventSystem::Raycast({205, 205})->name, "Under");
    EXPECT_EQ(engine::EventSystem::Raycast({180, 180}), popup->GetGameObject());

    // A group that blocks nothing lets the pointer through to what lies below.
    auto* group = popup->GetGameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(engine::EventSystem::Raycast({160, 160}), lowTop->GetGameObject());
    // A graphic that is no raycast target is looked through too.
    lowTop->raycastTarget = false;
    EXPECT_EQ(engine::EventSystem::Raycast({160, 160})->name, "Under");
    EXPECT_EQ(engine::EventSystem::Raycast({50, 50}), nullptr);

    // The input's over-UI answer comes from the same test.
    Input::QueueMouseMove({160, 160});
    Step();
    EXPECT_TRUE(Input::IsPointerOverUI());
    Input::QueueMouseMove({50, 50});
    Step();
    EXPECT_FALSE(Input::IsPointerOverUI());
}

TEST_F(UiToolkitTest, ButtonsClickOnlyWhenPressedAndReleasedOnThemAndInteractable) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* img = MakeImage("Button", canvas->GetGameObject(), 100, 100, 200, 80);
    auto* button = img->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    Input::QueueMouseButton(0, true, {150, 120});
    Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(img->color, button->pressedColor);
    Input::QueueMouseButton(0, false, {150, 120});
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img->color, button->selectedColor);  // the click selected it

    // Released elsewhere: no click.
    Input::QueueMouseButton(0, true, {150, 120});
    Step();
    Input::QueueMouseButton(0, false, {600, 600});
    Step();
    EXPECT_EQ(clicks, 1);

    // Disabled by itself or by a group above it: no click, disabled tint.
    button->interactable = false;
    Click({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img->color, button->disabledColor);
    button->interactable = true;
    canvas->GetGameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Click({150, 120});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiToolkitTest, KeyboardMovesBetweenButtonsPressesAndGoesBack) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    std::vector<std::string> pressed;
    auto make = [&](const std::string& name, float x, float y) {
        auto* b =
            MakeImage(name, canvas->GetGameObject(), x, y, 100, 50)->GetGameObject()->AddComponent<Button>();
        b->onClick.Add([&pressed, name] { pressed.push_back(name); });
        return b;
    };
    Button* topLeft = make("TopLeft", 100, 500);
    Button* topRight = make("TopRight", 400, 500);
    Button* bottom = make("Bottom", 100, 200);
    auto* es = engine::EventSystem::current;
    int backs = 0;
    const auto backHandle = engine::EventSystem::OnBack().Add([&] { ++backs; });

    Key(KeyCode::Tab);
    EXPECT_EQ(es->Selected(), topLeft);
    Key(KeyCode::Tab);
    EXPECT_EQ(es->Selected(), topRight);
    Key(KeyCode::Tab);
    EXPECT_EQ(es->Selected(), bottom);
    Key(KeyCode::Tab);
    EXPECT_EQ(es->Selected(), topLeft);  // wraps
    Key(KeyCode::RightArrow);
    EXPECT_EQ(es->Selected(), topRight);
    Key(KeyCode::DownArrow);
    EXPECT_EQ(es->Selected(), bottom);
    Key(KeyCode::Return);
    EXPECT_EQ(pressed, std::vector<std::string>{"Bottom"});
    Key(KeyCode::Escape);
    EXPECT_EQ(backs, 1);
    engine::EventSystem::OnBack().Remove(backHandle);
}

TEST_F(UiToolkitTest, TogglesInAGroupKeepOneOn) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    auto* group = canvas->GetGameObject()->AddComponent<engine::ToggleGroup>();
    std::vector<engine::Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        auto* tg =
            MakeImage("T" + std::to_string(i), canvas->GetGameObject(), 100.0f + i * 150, 100, 100, 100)
                ->GetGameObject()
                ->AddComponent<engine::Toggle>();
        tg->SetGroup(group);
        t.push_back(tg);
    }
    t[0]->SetIsOn(true);
    Click({310, 150});  // t1
    EXPECT_FALSE(t[0]->IsOn());
    EXPECT_TRUE(t[1]->IsOn());
    Click({310, 150});  // clicking the one that is on cannot leave none on
    EXPECT_TRUE(t[1]->IsOn());
    EXPECT_EQ(group->ActiveToggle(), t[1]);
    group->allowSwitchOff = true;
    Click({310, 150});
    EXPECT_EQ(group->ActiveToggle(), nullptr);
}

// A scroll view of 10 rows of 100 units in a 300-unit viewport.
struct ScrollFixture {
    engine::ScrollRect* scroll;
    RectTransform* content;
    std::vector<Image*> rows;
};

ScrollFixture MakeScroll(GameObject* parent) {
    ScrollFixture f;
    RectTransform* view = UiTest::MakeRect("View", parent, 100, 100, 400, 300);
    view->GetGameObject()->AddComponent<engine::RectMask2D>();
    view->GetGameObject()->AddComponent<Image>()->color = {0.2f, 0.2f, 0.2f, 1};
    f.scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
    f.scroll->horizontal = false;
    GameObject* c = GameObject::Create("Content", view->GetGameObject());
    f.content = c->AddComponent<RectTransform>();
    f.content->anchorMin = {0, 1};
    f.content->anchorMax = {1, 1};
    f.content->pivot = {0, 1};
    f.content->sizeDelta = {0, 0};
    auto* layout = c->AddComponent<engine::VerticalLayoutGroup>();
    layout->fitContent = true;
    for (int i = 0; i < 10; ++i) {
        Image* row = UiTest::MakeImage("Row" + std::to_string(i), c, 0, 0, 400, 100);
        f.rows.push_back(row);
    }
    f.scroll->content = f.content;
    return f;
}

TEST_F(UiToolkitTest, ScrollViewClipsItsChildrenAndGlidesWithinBounds) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    ScrollFixture f = MakeScroll(canvas->GetGameObject());
    Step();
    ExpectRect(f.content->CanvasRect(), 100, 400 - 1000, 400, 1000);
    ExpectRect(f.rows[0]->Rect()->CanvasRect(), 100, 300, 400, 100);

    // Drawing: every quad lies inside the viewport; rows wholly below it draw nothing.
    const auto& meshes = engine::UIRenderer::Build();
    ASSERT_EQ(meshes.size(), 1u);
    int quads = 0;
    for (const auto& v : meshes[0].Vertices()) {
        EXPECT_GE(v.position.y, 100.0f);
        EXPECT_LE(v.position.y, 400.0f);
    }
    quads = static_cast<int>(meshes[0].Vertices().size() / 4);
    EXPECT_EQ(quads, 1 + 3);  // the view's own background and the three rows in view

    // Hit test: a row's part hidden below the view is not hit; the view answers there.
    EXPECT_EQ(engine::EventSystem::Raycast({200, 50}), nullptr);
    EXPECT_EQ(engine::EventSystem::Raycast({200, 350}), f.rows[0]->GetGameObject());

    // Dragging up by 150 moves the content up; release with speed glides on, then stops.
    Drag({200, 150}, {200, 300}, 5);
    const float afterDrag = f.content->anchoredPosition.y;
    EXPECT_GT(afterDrag, 140.0f);
    EXPECT_GT(f.scroll->Velocity().y, 0.0f);
    Step(10);
    EXPECT_GT(f.content->anchoredPosition.y, afterDrag);
    Step(600);
    EXPECT_EQ(f.scroll->Velocity().y, 0.0f);
    // Never past the end: the last row's bottom stays at or above the view's bottom.
    Drag({200, 150}, {200, 390}, 2);
    Drag({200, 150}, {200, 390}, 2);
    Drag({200, 150}, {200, 390}, 2);
    Drag({200, 150}, {200, 390}, 2);
    Step(600);
    EXPECT_FLOAT_EQ(f.content->anchoredPosition.y, 700.0f);
    EXPECT_FLOAT_EQ(f.scroll->NormalizedPosition().y, 0.0f);
}

TEST_F(UiToolkitTest, InputFieldKeepsToItsLimitWhenTypingAndPasting) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* box = MakeImage("Field", canvas->GetGameObject(), 100, 100, 400, 60);
    RectTransform* textRect = MakeRect("Text", box->GetGameObject(), 10, 10, 380, 40);
    auto* text = textRect->GetGameObject()->AddComponent<engine::Text>();
    auto* field = box->GetGameObject()->AddComponent<engine::InputField>();
    field->textComponent = text;
    field->characterLimit = 8;
    std::string clipboard = "a longer pasted text";
    engine::InputField::getClipboard = [&] { return clipboard; };
    std::vector<std::string> changes;
    field->onValueChanged.Add([&](const std::string& s) { changes.push_back(s); });

    Click({200, 130});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::IsTextInputActive());
    Input::QueueText("héllo");
    Step();
    EXPECT_EQ(field->GetText(), "héllo");
    EXPECT_EQ(field->CaretPosition(), 5);
    // Ctrl+V with the caret at the end: only three code points fit.
    Chord(KeyCode::LeftControl, KeyCode::V);
    EXPECT_EQ(field->GetText(), "hélloa l");
    EXPECT_EQ(text->GetText(), "hélloa l");
    Input::QueueText("xyz");
    Step();
    EXPECT_EQ(field->GetText(), "hélloa l");
    // A selection is replaced by what is pasted, still within the limit.
    field->Select(1, 5);  // "éllo"
    clipboard = "EEEEEEEEEE\nE";
    Chord(KeyCode::LeftControl, KeyCode::V);
    EXPECT_EQ(field->GetText(), "hEEEEa l");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "hEEEa l");
    // Setting a long text cuts it too.
    field->SetText("0123456789");
    EXPECT_EQ(field->GetText(), "01234567");
    EXPECT_FALSE(changes.empty());
    // Clicking away ends the edit.
    Click({900, 600});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::IsTextInputActive());
    engine::InputField::getClipboard = nullptr;
}

struct DragProbe : engine::Component,
                   engine::IBeginDragHandler,
                   engine::IDragHandler,
                   engine::IEndDragHandler {
    std::vector<std::string> log;
    void OnBeginDrag(engine::PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(engine::PointerEventData&) override { log.push_back("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { log.push_back("end"); }
};
struct DropProbe : engine::Component, engine::IDropHandler {
    GameObject* dropped = nullptr;
    void OnDrop(engine::PointerEventData& e) override { dropped = e.pointerDrag.Get(); }
};

TEST_F(UiToolkitTest, DragsBeginPastTheThresholdAndDropOnWhatIsBelow) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* card = MakeImage("Card", canvas->GetGameObject(), 100, 100, 100, 100);
    auto* probe = card->GetGameObject()->AddComponent<DragProbe>();
    Image* slot = MakeImage("Slot", canvas->GetGameObject(), 500, 100, 100, 100);
    auto* drop = slot->GetGameObject()->AddComponent<DropProbe>();
    auto* button = card->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    Drag({150, 150}, {153, 152}, 2);  // under the threshold: a click, no drag
    EXPECT_TRUE(probe->log.empty());
    EXPECT_EQ(clicks, 1);
    Drag({150, 150}, {550, 150}, 4);
    EXPECT_EQ(probe->log.front(), "begin");
    EXPECT_EQ(probe->log.back(), "end");
    EXPECT_EQ(std::count(probe->log.begin(), probe->log.end(), "drag"), 4);
    EXPECT_EQ(drop->dropped, card->GetGameObject());
    EXPECT_EQ(clicks, 1);  // a drag is no click
}

TEST_F(UiToolkitTest, TextIsLaidOutOnceAndWrapsAlignsAndFits) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    RectTransform* rt = MakeRect("Label", canvas->GetGameObject(), 0, 0, 200, 100);
    auto* text = rt->GetGameObject()->AddComponent<engine::Text>();
    text->SetFontSize(20);  // block glyphs: 11 units a character, 23 a line
    text->SetText("one two three four five");
    Step(5);
    engine::UIRenderer::Build();
    engine::UIRenderer::Build();
    EXPECT_EQ(text->LayoutCount(), 1);
    const auto& l = text->GetLayout();
    // 200 units hold 18 characters: "one two three four" is 18 wide minus nothing; "five" wraps.
    ASSERT_EQ(l.lineWidths.size(), 2u);
    EXPECT_FLOAT_EQ(l.lineWidths[0], 18 * 11.0f);
    EXPECT_FLOAT_EQ(l.lineWidths[1], 4 * 11.0f);
    EXPECT_EQ(text->LayoutCount(), 1);

    // Right alignment puts the line's end at the right edge.
    text->SetAlignment(engine::TextAnchor::UpperRight);
    const auto& r = text->GetLayout();
    EXPECT_EQ(text->LayoutCount(), 2);
    EXPECT_NEAR(r.carets.back().x, 200.0f, 0.5f);

    // Best fit shrinks a long text into a small box.
    rt->sizeDelta = {100, 30};
    text->SetBestFit(true, 6);
    const auto& f = text->GetLayout();
    EXPECT_LT(f.fontSize, 20);
    EXPECT_LE(f.height, 30.0f);
    for (float w : f.lineWidths)
        EXPECT_LE(w, 100.0f);

    // It shrinks a word that would fit the box's two lines only when broken rather than break it.
    rt->sizeDelta = {100, 60};
    text->SetWrap(true);
    text->SetText("abcdefghijkl");
    const auto& whole = text->GetLayout();
    EXPECT_LT(whole.fontSize, 20);
    EXPECT_FALSE(whole.splitWord);
    ASSERT_EQ(whole.lineWidths.size(), 1u);
    EXPECT_LE(whole.lineWidths[0], 100.0f);
}

TEST_F(UiToolkitTest, ImagesSliceAndFill) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    auto texture = std::make_shared<engine::Texture>(30, 30);
    engine::Sprite sprite = engine::Sprite::FromTexture(texture);
    Image* panel = MakeImage("Panel", canvas->GetGameObject(), 0, 0, 300, 100);
    panel->sprite = sprite;
    panel->type = Image::Type::Sliced;
    panel->border = {10, 10, 10, 10};
    engine::UIMeshBuilder mesh;
    panel->Populate(mesh);
    ASSERT_EQ(mesh.Vertices().size(), 36u);
    // Corners keep 10 units and the sprite's corner uvs; the middle stretches.
    EXPECT_FLOAT_EQ(mesh.Vertices()[2].position.x, 10.0f);
    EXPECT_FLOAT_EQ(mesh.Vertices()[2].uv.x, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(mesh.Vertices()[4 * 2 + 1].position.x, 300.0f);
    // Without borders of its own the image slices by its sprite's.
    sprite.border = {6, 6, 6, 6};
    panel->sprite = sprite;
    panel->border = {};
    mesh.Clear();
    panel->Populate(mesh);
    ASSERT_EQ(mesh.Vertices().size(), 36u);
    EXPECT_FLOAT_EQ(mesh.Vertices()[2].position.x, 6.0f);
    EXPECT_FLOAT_EQ(mesh.Vertices()[2].uv.x, 6.0f / 30.0f);

    Image* bar = MakeImage("Bar", canvas->GetGameObject(), 0, 0, 200, 20);
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.25f;
    mesh.Clear();
    bar->Populate(mesh);
    ASSERT_EQ(mesh.Vertices().size(), 4u);
    EXPECT_FLOAT_EQ(mesh.Vertices()[1].position.x, 50.0f);
    bar->fillOrigin = 1;
    mesh.Clear();
    bar->Populate(mesh);
    EXPECT_FLOAT_EQ(mesh.Vertices()[0].position.x, 150.0f);

    // Radial: half a sweep covers exactly one side of the centre.
    Image* dial = MakeImage("Dial", canvas->GetGameObject(), 0, 0, 100, 100);
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    dial->fillOrigin = 2;  // from the top, clockwise: the right half
    dial->fillAmount = 0.5f;
    mesh.Clear();
    dial->Populate(mesh);
    ASSERT_FALSE(mesh.Vertices().empty());
    for (const auto& v : mesh.Vertices())
        EXPECT_GE(v.position.x, 50.0f - 0.01f);

    // Preserving the aspect letterboxes a square sprite in a wide box.
    Image* icon = MakeImage("Icon", canvas->GetGameObject(), 0, 0, 200, 100);
    icon->sprite = sprite;
    icon->preserveAspect = true;
    icon->Rect()->pivot = {0.5f, 0.5f};
    icon->Rect()->anchoredPosition = {100, 50};
    const Rect dr = icon->DrawRect();
    EXPECT_FLOAT_EQ(dr.width, 100.0f);
    EXPECT_FLOAT_EQ(dr.x, 50.0f);
}

TEST_F(UiToolkitTest, GroupsFadeTheirSubtreeAndLayoutsPlaceChildren) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    RectTransform* row = MakeRect("Row", canvas->GetGameObject(), 0, 0, 500, 100);
    auto* h = row->GetGameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    h->padding = {10, 0, 5, 0};
    h->spacing = 20;
    std::vector<Image*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(MakeImage("I" + std::to_string(i), row->GetGameObject(), 0, 0, 50 + i * 10.0f, 40));
    items[1]->GetGameObject()->SetActive(false);
    row->GetGameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Step();
    ExpectRect(items[0]->Rect()->CanvasRect(), 10, 100 - 5 - 40, 50, 40);
    ExpectRect(items[2]->Rect()->CanvasRect(), 10 + 50 + 20, 55, 70, 40);

    RectTransform* grid = MakeRect("Grid", canvas->GetGameObject(), 0, 200, 330, 400);
    auto* g = grid->GetGameObject()->AddComponent<engine::GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->cellSpacing = {10, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(MakeRect("C" + std::to_string(i), grid->GetGameObject(), 0, 0, 1, 1));
    Step();
    ExpectRect(cells[2]->CanvasRect(), 220, 600 - 50, 100, 50);
    ExpectRect(cells[3]->CanvasRect(), 0, 600 - 110, 100, 50);

    const auto& meshes = engine::UIRenderer::Build();
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0].Vertices().size(), 8u);
    EXPECT_FLOAT_EQ(meshes[0].Vertices()[0].color.a, 0.5f);

    // A child added after this frame's layout pass (a window filled in an update) is drawn in its
    // place, not piled on the first one.
    items[1]->GetGameObject()->SetActive(true);
    engine::UIRenderer::Build();
    ExpectRect(items[1]->Rect()->CanvasRect(), 10 + 50 + 20, 55, 60, 40);
    ExpectRect(items[2]->Rect()->CanvasRect(), 10 + 50 + 20 + 60 + 20, 55, 70, 40);

    // Centred along, a row with a hidden child keeps its visible ones in the middle of the room
    // inside the padding.
    h->centreAlong = true;
    items[1]->GetGameObject()->SetActive(false);
    engine::UIRenderer::Build();
    const float start = 10 + (500 - 10 - 50 - 20 - 70) * 0.5f;
    ExpectRect(items[0]->Rect()->CanvasRect(), start, 55, 50, 40);
    ExpectRect(items[2]->Rect()->CanvasRect(), start + 50 + 20, 55, 70, 40);
}

}  // namespace
