/*
 * Builds a fixed UI scene from live toolkit components and returns pointers to the parts a test
 * may want to drive or inspect. Build does the work in one pass from the background up, leaning on
 * Label, MakeButton and Disc for repeated pieces. Creation order matters, because a later sibling
 * is drawn over an earlier one. Positions count from the parent's lower left corner with y
 * pointing up. The scroll rows are the exception: their layout group places them when a frame is
 * stepped or the UI renderer builds its meshes.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

// One canvas showing each toolkit widget in its own cell of a 1280 x 720 reference layout, for
// the pictures: a titled panel, buttons in their states, a filled bar and dial, a toggle row, an
// input field, a clipped scroll list and a badge.
struct WidgetBoard {
    // Components run from 0 to 1 here, unlike the 0 to 255 bytes that Disc writes into its
    // texture.
    static constexpr engine::Color kMud{0.29f, 0.25f, 0.19f, 1};
    static constexpr engine::Color kKhaki{0.74f, 0.69f, 0.52f, 1};
    static constexpr engine::Color kPaper{0.93f, 0.9f, 0.8f, 1};
    static constexpr engine::Color kInk{0.13f, 0.12f, 0.1f, 1};
    static constexpr engine::Color kOlive{0.42f, 0.45f, 0.27f, 1};
    static constexpr engine::Color kRust{0.62f, 0.3f, 0.18f, 1};

    // Null until Build fills them in. The struct frees nothing, so copies point at the same
    // objects and are good only while those objects exist.
    engine::Canvas* canvas = nullptr;
    engine::Image* panel = nullptr;
    engine::Text* title = nullptr;
    engine::Button* normal = nullptr;
    engine::Button* disabled = nullptr;
    // The filled image inside the track, not the track itself, so changing its fillAmount moves
    // the bar.
    engine::Image* bar = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* scrollView = nullptr;
    engine::InputField* field = nullptr;

    // Adds a child that follows its parent's size. The negative sizeDelta is added to the
    // stretched size, so inside a 220 x 64 button the text gets 204 x 56 units.
    static engine::Text* Label(engine::GameObject* parent, const std::string& text, int size,
                               engine::Color color,
                               engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter,
                               const std::string& font = "text") {
        engine::GameObject* o = engine::GameObject::Create("Label", parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->Stretch();
        rt->sizeDelta = {-16, -8};
        auto* t = o->AddComponent<engine::Text>();
        t->SetFont(font);
        t->SetFontSize(size);
        t->SetAlignment(anchor);
        t->SetText(text);
        t->color = color;
        return t;
    }

    static engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, float x, float y,
                                      const std::string& text) {
        engine::Image* img = UiTest::MakeImage(name, parent, x, y, 220, 64);
        img->color = kOlive;
        auto* b = img->GetGameObject()->AddComponent<engine::Button>();
        Label(img->GetGameObject(), text, 26, kPaper, engine::TextAnchor::MiddleCenter, "display");
        return b;
    }

    // A white disc with a soft edge, so the radial fill reads as a dial.
    static std::shared_ptr<engine::Texture> Disc(int size) {
        // Pixels are sampled at their centres and alpha is the distance left to the rim, which
        // gives an edge about one pixel wide. At size 64 the radius is 32: pixel (0, 32) lies
        // about 31.5 from the centre and gets alpha 126, while the corner (0, 0) lies about 44.5
        // away and is clamped to 0. Without the clamp, values outside 0 to 1 would not fit the
        // byte. The colour stays white so that the image's own colour can tint it.
        auto t = std::make_shared<engine::Texture>(size, size);
        const float r = size * 0.5f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = x + 0.5f - r, dy = y + 0.5f - r;
                const float a = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                t->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * 255)});
            }
        return t;
    }

    static WidgetBoard Build() {
        WidgetBoard w;
        w.canvas = UiTest::MakeCanvas("Widgets", 0);
        engine::GameObject* root = w.canvas->GetGameObject();
        // Made first so that everything else is drawn over it. Its zero size does not matter once
        // it is stretched over the canvas.
        engine::Image* bg = UiTest::MakeImage("Background", root, 0, 0, 0, 0);
        bg->Rect()->Stretch();
        bg->color = kMud;

        // Panel with a title and a wrapped body.
        w.panel = UiTest::MakeImage("Panel", root, 40, 360, 560, 320);
        w.panel->color = kKhaki;
        // The head fills the panel's top 70 units (250 + 70 = 320). The body ends at 240, which
        // leaves 10 units between them.
        engine::RectTransform* head = UiTest::MakeRect("Head", w.panel->GetGameObject(), 0, 250, 560, 70);
        w.title = Label(head->GetGameObject(), "FIELD ORDERS", 40, kInk, engine::TextAnchor::MiddleCenter,
                        "display");
        engine::RectTransform* body = UiTest::MakeRect("Body", w.panel->GetGameObject(), 20, 20, 520, 220);
        Label(body->GetGameObject(),
              "Hold the second trench until the relief arrives at dawn. Keep the wire mended and the "
              "men fed; courage wins more ground than rage.",
              24, kInk, engine::TextAnchor::UpperLeft);

        // Buttons: normal, pressed look, disabled.
        w.normal = MakeButton(root, "Advance", 660, 600, "ADVANCE");
        engine::Button* pressed = MakeButton(root, "Hold", 660, 520, "HOLD");
        // Gives the resting state the pressed tint, so the look shows without a pointer held down.
        // The button itself stays interactable.
        pressed->normalColor = pressed->pressedColor;
        w.disabled = MakeButton(root, "Retreat", 660, 440, "RETREAT");
        w.disabled->interactable = false;

        // Bars: a horizontal fill at 60% and a radial dial at 75%.
        engine::Image* track = UiTest::MakeImage("Track", root, 940, 620, 300, 36);
        track->color = kInk;
        // A child of the track, filled from the left: 0.6 of 300 is 180 units. The label is added
        // afterwards so that it is drawn over the fill.
        w.bar = UiTest::MakeImage("Fill", track->GetGameObject(), 0, 0, 300, 36);
        w.bar->color = kRust;
        w.bar->type = engine::Image::Type::Filled;
        w.bar->fillAmount = 0.6f;
        Label(track->GetGameObject(), "60%", 22, kPaper);
        engine::Image* dial = UiTest::MakeImage("Dial", root, 1030, 440, 120, 120);
        dial->color = kKhaki;
        dial->type = engine::Image::Type::Filled;
        dial->fillMethod = engine::Image::FillMethod::Radial360;
        // Origin 2 starts at the top and sweeps clockwise, so three quarters leave the upper left
        // quarter empty.
        dial->fillOrigin = 2;
        dial->fillAmount = 0.75f;
        dial->sprite = engine::Sprite::FromTexture(Disc(64));

        // Input field with text.
        engine::Image* box = UiTest::MakeImage("Name", root, 660, 340, 580, 60);
        box->color = kPaper;
        engine::RectTransform* tr = UiTest::MakeRect("Text", box->GetGameObject(), 12, 8, 556, 44);
        auto* t = tr->GetGameObject()->AddComponent<engine::Text>();
        t->SetFontSize(26);
        t->SetAlignment(engine::TextAnchor::MiddleLeft);
        t->color = kInk;
        w.field = box->GetGameObject()->AddComponent<engine::InputField>();
        w.field->textComponent = t;
        // SetText cuts to this limit as typing does; the 13 characters set below fit.
        w.field->characterLimit = 24;
        w.field->SetText("Sergeant Hale");

        // A scroll list clipped to its view.
        w.scrollView = UiTest::MakeRect("List", root, 40, 40, 560, 280);
        w.scrollView->GetGameObject()->AddComponent<engine::Image>()->color = kInk;
        w.scrollView->GetGameObject()->AddComponent<engine::RectMask2D>();
        w.scroll = w.scrollView->GetGameObject()->AddComponent<engine::ScrollRect>();
        w.scroll->horizontal = false;
        engine::GameObject* content = engine::GameObject::Create("Content", w.scrollView->GetGameObject());
        auto* crt = content->AddComponent<engine::RectTransform>();
        // Anchored to the view's top edge with its pivot at the top left, so the content takes the
        // view's width and grows downwards as rows are added.
        crt->anchorMin = {0, 1};
        crt->anchorMax = {1, 1};
        crt->pivot = {0, 1};
        crt->sizeDelta = {0, 0};
        auto* v = content->AddComponent<engine::VerticalLayoutGroup>();
        // The height comes from the rows: 7 x 72, plus 6 gaps of 8 and 16 of padding, makes 568
        // units. The view is 280 high, so there are 288 units to scroll.
        v->fitContent = true;
        v->spacing = 8;
        v->padding = {8, 8, 8, 8};
        const char* rows[] = {"Rifleman", "Machine gunner", "Mortar team", "Sapper",
                              "Medic",    "Sniper",         "Officer"};
        for (const char* name : rows) {
            // The layout replaces the zero position. The width of 544 is the view's 560 less the
            // padding on both sides.
            engine::Image* row = UiTest::MakeImage(name, content, 0, 0, 544, 72);
            row->color = kKhaki;
            Label(row->GetGameObject(), name, 26, kInk, engine::TextAnchor::MiddleLeft);
        }
        w.scroll->content = crt;

        // A toggle row in a group.
        auto* group = root->AddComponent<engine::ToggleGroup>();
        const char* names[] = {"DAY", "DUSK", "NIGHT"};
        for (int i = 0; i < 3; ++i) {
            // A step of 196 leaves 16 units between toggles that are 180 wide.
            engine::Image* img = UiTest::MakeImage(names[i], root, 660.0f + i * 196, 200, 180, 56);
            img->color = kOlive;
            auto* tg = img->GetGameObject()->AddComponent<engine::Toggle>();
            engine::Image* on = UiTest::MakeImage("On", img->GetGameObject(), 0, 0, 180, 8);
            on->color = kPaper;
            tg->graphic = on->GetGameObject();
            // The marker strip starts hidden on each toggle, so none looks on before its state is
            // set.
            on->GetGameObject()->SetActive(false);
            tg->SetGroup(group);
            Label(img->GetGameObject(), names[i], 24, kPaper, engine::TextAnchor::MiddleCenter, "display");
            // Switched on last, when the toggle already has its graphic and its group. The group
            // then keeps one toggle on, as its allowSwitchOff is left alone.
            if (i == 0) tg->SetIsOn(true);
        }

        // A badge with its shine.
        engine::Image* badge = UiTest::MakeImage("Badge", root, 660, 60, 96, 96);
        badge->color = kRust;
        badge->GetGameObject()->AddComponent<engine::UIShiny>();
        Label(badge->GetGameObject(), "3", 44, kPaper, engine::TextAnchor::MiddleCenter, "display");
        return w;
    }
};
