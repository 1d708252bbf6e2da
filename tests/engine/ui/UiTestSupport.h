/*
 * Base fixture for interface tests that need no window, with helpers that build elements and play
 * input. The input helpers queue events and then call Step() to have them handled, so a press and
 * its release fall into different steps. The helpers are static and public, so code outside the
 * fixture can build with them too.
 */
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

// A headless UI: the screen at a chosen size, block glyphs, an event system, and helpers that
// make canvases and elements and drive the pointer.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::Reset();
        engine::UIScreen::Reset();
        engine::Fonts::Reset();
        // The size is set after the resets, since resetting the screen would discard it.
        engine::UIScreen::SetSize(1280, 720);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::UIScreen::Reset();
        engine::Fonts::Reset();
        EngineTest::TearDown();
    }

public:
    static engine::Canvas* MakeCanvas(const std::string& name, int order) {
        engine::GameObject* o = engine::GameObject::Create(name);
        auto* c = o->AddComponent<engine::Canvas>();
        c->sortingOrder = order;
        o->AddComponent<engine::RectTransform>();
        return c;
    }
    // A child with a rectangle at (x, y) from the parent's lower-left corner, size w x h.
    static engine::RectTransform* MakeRect(const std::string& name, engine::GameObject* parent, float x,
                                           float y, float w, float h) {
        engine::GameObject* o = engine::GameObject::Create(name, parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        // With anchors and pivot all at the parent's lower-left corner, anchoredPosition is the
        // offset of the element's own lower-left corner, and sizeDelta is its full size rather
        // than an addition to the parent's.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        return rt;
    }
    static engine::Image* MakeImage(const std::string& name, engine::GameObject* parent, float x, float y,
                                    float w, float h) {
        return MakeRect(name, parent, x, y, w, h)->GetGameObject()->AddComponent<engine::Image>();
    }
    static void Click(engine::Vector2 p) {
        engine::Input::QueueMouseButton(0, true, p);
        Step();
        engine::Input::QueueMouseButton(0, false, p);
        Step();
    }
    static void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 4) {
        engine::Input::QueueMouseButton(0, true, from);
        Step();
        // Counting from 1 skips the press position and ends exactly on the target: from x = 0 to
        // 100 in 4 steps, the moves go to 25, 50, 75 and 100. With steps at 0 there are no moves,
        // just the release at the target.
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            engine::Input::QueueMouseMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            Step();
        }
        engine::Input::QueueMouseButton(0, false, to);
        Step();
    }
    static void Key(engine::KeyCode k) {
        engine::Input::QueueKey(k, true);
        Step();
        engine::Input::QueueKey(k, false);
        Step();
    }
    // Presses `k` while `held` is down (Ctrl+V and the like).
    static void Chord(engine::KeyCode held, engine::KeyCode k) {
        // The held key is queued first and released last, so it is down for the whole press of the
        // other key.
        engine::Input::QueueKey(held, true);
        engine::Input::QueueKey(k, true);
        Step();
        engine::Input::QueueKey(k, false);
        engine::Input::QueueKey(held, false);
        Step();
    }
};
