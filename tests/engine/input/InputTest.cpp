/*
 * Drives the input layer the way a running game does: events are queued, Step advances one frame,
 * and the queries then answer for that frame. Some tests queue engine events directly, while
 * others hand SDL events to a translator that feeds the same queue. Pointer events are compared as
 * short text lines, which pins down their order, ids and drag state together. The raycast test
 * needs no events and works on colliders placed in the scene.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/SdlInput.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "support/EngineTest.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::PointerEventType;
using engine::PointerKind;
using engine::Vector2;

// Input is reached through static calls, so its state would carry over from one test to the next.
// It is reset after the engine is set up and again before the engine is torn down.
class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
    }

    // "down -1 mouse" style lines for this frame's pointer events.
    static std::vector<std::string> Events() {
        std::vector<std::string> out;
        // The lines keep the order in which the events are reported, so comparing the whole list
        // also checks sequence and catches extra events.
        for (const auto& e : Input::PointerEvents()) {
            const char* type = e.type == PointerEventType::Down ? "down"
                               : e.type == PointerEventType::Up ? "up"
                                                                : "move";
            out.push_back(std::string(type) + " " + std::to_string(e.id) +
                          (e.kind == PointerKind::Touch ? " touch" : " mouse") + (e.dragging ? " drag" : ""));
        }
        return out;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(InputTest, MouseAndTouchArriveAsOnePointerStreamWithSmallTouchIds) {
    // Mouse button 0 has pointer id -1 and button 1 has -2, while fingers count up from 0. The raw
    // finger numbers 7001 and 4242 therefore become 0 and 1, in order of arrival.
    Input::QueueMouseButton(0, true, {100, 100});
    Input::QueueTouch(7001, PointerEventType::Down, {300, 200});
    Input::QueueTouch(4242, PointerEventType::Down, {500, 200});
    Step();
    EXPECT_EQ(Events(), (Lines{"down -1 mouse", "down 0 touch", "down 1 touch"}));
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(500, 200));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(300, 200));  // touch 0 leads while it lasts

    // The first finger lifts: its number is free again for the next finger; the second keeps 1.
    Input::QueueTouch(7001, PointerEventType::Up, {300, 200});
    Input::QueueMouseButton(0, false, {100, 100});
    Step();
    EXPECT_EQ(Events(), (Lines{"up 0 touch", "up -1 mouse"}));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Finger 9 takes the freed id 0 while 4242 stays 1, so an id does not shift under a touch that
    // is still down.
    Input::QueueTouch(9, PointerEventType::Down, {10, 10});
    Input::QueueTouch(4242, PointerEventType::Move, {505, 200});
    Step();
    EXPECT_EQ(Events(), (Lines{"down 0 touch", "move 1 touch"}));
    EXPECT_EQ(Input::touchCount(), 2);
    // A released pointer can still be looked up in the frame of its release and is gone one Step
    // later.
    EXPECT_EQ(Input::GetPointer(engine::kMousePointerId), nullptr);  // released last frame

    // A finger never seen going down is ignored; a press and release within one frame both show.
    Input::QueueTouch(31337, PointerEventType::Up, {0, 0});
    Input::QueueMouseButton(1, true, {5, 5});
    Input::QueueMouseButton(1, false, {5, 5});
    Step();
    EXPECT_EQ(Events(), (Lines{"down -2 mouse", "up -2 mouse"}));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    Step();
    EXPECT_EQ(Input::GetPointer(-2), nullptr);
    EXPECT_TRUE(Events().empty());
}

TEST_F(InputTest, APointerBecomesADragAtTheThresholdAndStaysOneUntilReleased) {
    Input::dragThreshold = 10.0f;
    Input::QueueTouch(1, PointerEventType::Down, {100, 100});
    Input::QueueMouseButton(0, true, {400, 400});
    Step();
    // From the press at (100, 100) this is sqrt(36 + 49), about 9.2, and so below the threshold of
    // 10. The mouse has moved (3, 4), which is 5.
    Input::QueueTouch(1, PointerEventType::Move, {106, 107});  // 9.2 px
    Input::QueueMouseMove({403, 404});
    Step();
    EXPECT_EQ(Events(), (Lines{"move 0 touch", "move -1 mouse"}));
    // The offset (6, 8) has length 10, and reaching the threshold is enough to start a drag.
    Input::QueueTouch(1, PointerEventType::Move, {106, 108});  // exactly 10 px
    Step();
    EXPECT_EQ(Events(), (Lines{"move 0 touch drag"}));
    // The delta counts from the previous frame, (106, 107) to (106, 108), while the press position
    // stays where the finger went down.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 1));
    EXPECT_EQ(Input::GetTouch(0).pressPosition, Vector2(100, 100));
    // Back where it started, it is still a drag; the mouse that stayed inside is a tap.
    Input::QueueTouch(1, PointerEventType::Up, {100, 100});
    Input::QueueMouseButton(0, false, {403, 404});
    Step();
    EXPECT_EQ(Events(), (Lines{"move 0 touch drag", "up 0 touch drag", "up -1 mouse"}));
}

TEST_F(InputTest, FocusLossReleasesEveryPointerAndKey) {
    Input::QueueTouch(3, PointerEventType::Down, {1, 1});
    Input::QueueKey(KeyCode::Z, true);
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Z));
    Input::QueueReleaseAll();
    Step();
    // In the event list a forced release looks like an ordinary up; the Canceled phase is what
    // tells it from a real lift.
    EXPECT_EQ(Events(), (Lines{"up 0 touch"}));
    EXPECT_EQ(Input::GetTouch(0).phase, engine::PointerPhase::Canceled);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Z));
    EXPECT_FALSE(Input::GetKey(KeyCode::Z));
    // The finger's later lift, delivered after all, changes nothing.
    Input::QueueTouch(3, PointerEventType::Up, {1, 1});
    Step();
    EXPECT_TRUE(Events().empty());
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL sets which to SDL_TOUCH_MOUSEID on mouse events it makes up from touches; the default 0
// stands for an ordinary mouse.
SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

TEST_F(InputTest, EveryBackGestureOfTheDesktopIsEscapeTheBackButton) {
    engine::sdl::SdlInput sdl;
    // Each row is a press and its matching release. All rows share one translator, so each pass
    // must end with the key up again for the next to see a fresh press.
    const SDL_Event presses[][2] = {
        {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), KeyEvent(SDL_KEYUP, SDLK_ESCAPE)},
        {KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK), KeyEvent(SDL_KEYUP, SDLK_AC_BACK)},
        {MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 5),
         MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, 5, 5)},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press[0].type);
        EXPECT_TRUE(sdl.Handle(press[0]));
        // The repeat is accepted as handled but must not end the press or start a second one; the
        // next frame sees the key held, not newly down.
        EXPECT_TRUE(sdl.Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true)));  // auto-repeat while held
        Step();
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
        EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
        EXPECT_TRUE(Input::PointerEvents().empty());  // the back button is no click
        Step();
        EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
        sdl.Handle(press[1]);
        Step();
        EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
        EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    }
}

TEST_F(InputTest, SdlEventsLandInEnginePointsWithTouchesFromTheFingersOnly) {
    engine::sdl::SdlInput sdl;
    // The height is needed to flip y, since SDL counts down from the top: the mouse at y = 20
    // lands at 600 - 20 = 580. Finger positions are fractions of the window, so (0.5, 0.25)
    // becomes (400, 600 - 150) = (400, 450).
    sdl.SetScreenSize(800, 600);
    EXPECT_TRUE(sdl.Handle(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20)));
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 99;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    EXPECT_TRUE(sdl.Handle(finger));
    // SDL's mouse copy of that finger is dropped: the finger already counts.
    EXPECT_FALSE(
        sdl.Handle(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 150, SDL_TOUCH_MOUSEID)));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "caf\xc3\xa9");
    EXPECT_TRUE(sdl.Handle(text));
    Step();
    EXPECT_EQ(Events(), (Lines{"down -1 mouse", "down 0 touch"}));
    EXPECT_EQ(Input::GetPointer(-1)->position, Vector2(10, 580));  // lower-left origin
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(400, 450));
    EXPECT_EQ(Input::inputString(), "caf\xc3\xa9");
    Step();
    EXPECT_EQ(Input::inputString(), "");  // one frame's text only

    // A size change must replace the height used for the flip: the same window y of 20 now gives
    // 500 - 20 = 480.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 1000;
    resized.window.data2 = 500;
    sdl.Handle(resized);
    sdl.Handle(MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20));
    Step();
    EXPECT_EQ(Input::GetPointer(-1)->position, Vector2(10, 480));
}

TEST_F(InputTest, PointerOverUIAsksTheRegisteredHitTest) {
    Input::QueueMouseMove({50, 50});
    Step();
    EXPECT_FALSE(Input::IsPointerOverUI());  // no UI toolkit yet
    // The test treats everything left of x = 100 as UI. Without an id the leading pointer is asked
    // about: first the mouse at 50, then the finger at 150 once it is down.
    Input::SetUIHitTest([](Vector2 p) { return p.x < 100; });
    EXPECT_TRUE(Input::IsPointerOverUI());
    EXPECT_TRUE(Input::IsPointerOverUI(engine::kMousePointerId));
    Input::QueueTouch(5, PointerEventType::Down, {150, 50});
    Step();
    EXPECT_FALSE(Input::IsPointerOverUI());  // the finger leads, and it is off the panel
    EXPECT_FALSE(Input::IsPointerOverUI(0));
    EXPECT_TRUE(Input::IsPointerOverUI(engine::kMousePointerId));
    EXPECT_FALSE(Input::IsPointerOverUI(3));  // no such pointer
}

TEST_F(InputTest, RaycastHitsOnlyTheGroundLayerAndTheNearestBoxOnIt) {
    const int ground = engine::LayerMask::NameToLayer("RaycastCollider");
    // A negative index would mean the layer is unknown, and none of the hits below would then mean
    // anything.
    ASSERT_GE(ground, 0);
    // Boxes are centred on their position and 4 high, so with y = 0 they cover y from -2 to 2. The
    // collider is returned because hits are compared by its address.
    auto box = [](const char* name, int layer, float x, float z, float width) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->layer = layer;
        o->transform.SetPosition({x, 0.0f, z});
        auto* c = o->AddComponent<engine::BoxCollider2D>();
        c->size = {width, 4.0f};
        return c;
    };
    box("unit", 0, 0.0f, -1.0f, 2.0f);  // in front of the ground, on another layer
    auto* field = box("field", ground, 0.0f, 5.0f, 40.0f);
    auto* near = box("near", ground, 3.0f, 2.0f, 1.0f);

    // The ray runs along +z from the given point: from z = -10 to the field at z = 5 is 15. It
    // passes through "unit" at z = -1 first, which the layer filter must skip.
    auto hit = Input::RaycastLayer({0.2f, 1.0f, -10.0f});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, field);
    EXPECT_EQ(hit->point, engine::Vector3(0.2f, 1.0f, 5.0f));
    EXPECT_FLOAT_EQ(hit->distance, 15.0f);

    // x = 3.1 lies within 2.5 to 3.5, so both ground boxes are in line and the one at z = 2 wins
    // over the field at z = 5.
    hit = Input::RaycastLayer({3.1f, 0.0f, -10.0f});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, near);

    // The field reaches only to x = 20. In the next case a length of 10 ends at z = 0, short of
    // the field, and in the last the start at z = 6 is already past it.
    EXPECT_FALSE(Input::RaycastLayer({25.0f, 0.0f, -10.0f}).has_value());        // beside the field
    EXPECT_FALSE(Input::RaycastLayer({0.0f, 0.0f, -10.0f}, 10.0f).has_value());  // out of reach
    EXPECT_FALSE(Input::RaycastLayer({0.0f, 0.0f, 6.0f}).has_value());           // behind the camera
    // With the field disabled nothing on the ground layer covers x = 0.2, so the ray that hit
    // before now misses.
    field->SetEnabled(false);
    EXPECT_FALSE(Input::RaycastLayer({0.2f, 1.0f, -10.0f}).has_value());
    EXPECT_FALSE(Input::RaycastLayer({0.2f, 1.0f, -10.0f}, 1000.0f, "NoSuchLayer").has_value());
}

}  // namespace
