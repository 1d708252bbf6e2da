/*
 * Translates SDL events into calls that queue raw input on engine::Input. Handle picks the branch
 * by event type, maps keys and buttons through the two helper functions, converts positions and
 * reports whether it took the event. Positions are computed from the stored window size, so they
 * are right only once SetScreenSize has been given the real size and as long as size-change events
 * keep reaching Handle. SyncTextInput runs the other way: it reads what the engine wants and sets
 * SDL's text input to match.
 */
#include "engine/backend/sdl/SdlInput.h"

#include "engine/input/Input.h"

namespace engine::sdl {

namespace {

KeyCode Translate(SDL_Keycode key) {
    // Both range mappings need the letters and digits of KeyCode to be consecutive and in order:
    // SDLK_c is 2 past SDLK_a, so it becomes KeyCode::A + 2.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_ESCAPE:
        // The Android back button arrives as this key and acts as Escape.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F5:
            return KeyCode::F5;
        case SDLK_F11:
            return KeyCode::F11;
        default:
            // None tells Handle to leave the key alone, so a new key needs a case here before the
            // engine can see it.
            return KeyCode::None;
    }
}

// SDL numbers the buttons left 1, middle 2, right 3, while the engine gets left 0, right 1, middle
// 2, so subtracting one would swap right and middle. Any other button gives -1, which Handle
// rejects.
int MouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

void SdlInput::SetScreenSize(int width, int height) {
    // A zero or negative side keeps its last good value, since a height of 0 would put every
    // flipped point at or below the bottom edge.
    if (width > 0) _width = width;
    if (height > 0) _height = height;
}

bool SdlInput::Handle(const SDL_Event& event) {
    // SDL counts y down from the top: in a window 720 high, y = 100 becomes 620.
    auto flip = [this](float x, float y) { return Vector2(x, static_cast<float>(_height) - y); };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;  // the finger events carry it
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // The mouse's back button is the back button, as on a phone.
            if (event.button.button == SDL_BUTTON_X1) {
                Input::QueueKey(KeyCode::Escape, down);
                return true;
            }
            const int button = MouseButton(event.button.button);
            if (button < 0) return false;
            Input::QueueMouseButton(
                button, down, flip(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            Input::QueueMouseMove(
                flip(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The id travels with each event so that several fingers can be told apart. A finger
            // at (0.25, 0.25) of a 1280 x 720 window is at (320, 180) for SDL and is queued as
            // (320, 540).
            const PointerEventType type = event.type == SDL_FINGERDOWN ? PointerEventType::Down
                                          : event.type == SDL_FINGERUP ? PointerEventType::Up
                                                                       : PointerEventType::Move;
            // Finger positions are fractions of the window.
            const Vector2 at = flip(event.tfinger.x * static_cast<float>(_width),
                                    event.tfinger.y * static_cast<float>(_height));
            Input::QueueTouch(static_cast<std::int64_t>(event.tfinger.fingerId), type, at);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = Translate(event.key.keysym.sym);
            if (key == KeyCode::None) return false;
            // Key repeats come as further SDL_KEYDOWN events and are queued as downs too.
            Input::QueueKey(key, event.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // With a flipped (natural) scroll direction SDL reports both axes negated; multiplying
            // by -1 undoes that.
            const float flipped = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::QueueMouseWheel(
                {flipped * static_cast<float>(event.wheel.x), flipped * static_cast<float>(event.wheel.y)});
            return true;
        }
        case SDL_TEXTINPUT:
            Input::QueueText(event.text.text);
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SetScreenSize(event.window.data1, event.window.data2);
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                Input::QueueReleaseAll();  // the releases happen in another window
                return true;
            }
            return false;
        default:
            return false;
    }
}

void SdlInput::SyncTextInput() {
    // SDL starts with text input on; it follows the fields from the first frame.
    const bool wanted = Input::IsTextInputActive();
    // SDL's own state is compared, so no copy is kept here and SDL is called only when the two
    // differ.
    if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace engine::sdl
