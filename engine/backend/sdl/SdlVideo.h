#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Event.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

namespace sdl {
class SdlInput;
}

struct VideoOptions {
    std::string title = "Mud Front";
    // 0 x 0: the size kept in the preferences, else 1280 x 720.
    int width = 0;
    int height = 0;
    // No window: SDL's offscreen video driver (also chosen when there is no display).
    bool offscreen = false;
    // Keep the last frame readable after it is shown (screenshots).
    bool keepLastFrame = false;
};

// The window and its renderer. Opening picks the first renderer that works in this order:
// SDL_Renderer on OpenGL, on OpenGL ES 2, then SDL's software renderer; without a display (or
// when asked) the window lives on SDL's offscreen video driver, where OpenGL runs through EGL on
// Mesa. What was chosen and what was missing is logged once. The window is resizable, at least
// 960 x 540, F11 and Alt+Enter toggle full screen, and its size is kept in the preferences.
// Events are polled at the start of every frame (the frame loop's input stage); what the window
// does not consume goes to engine/input through SdlInput.
class SdlVideo {
public:
    static constexpr int kMinWidth = 960;
    static constexpr int kMinHeight = 540;
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    // Whether a display is named in the environment (X11 or Wayland).
    static bool HasDisplay();
    // A native error box that waits for the player (start-up failures in a window). False when
    // there is no display or SDL cannot show one; the caller has logged the message already.
    static bool ShowErrorBox(const std::string& title, const std::string& message);
    // Null (logged) when SDL can give no renderer at all.
    static std::unique_ptr<SdlVideo> Open(const VideoOptions& options);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    SdlRenderer& Renderer() { return *_backend; }
    bool IsOffscreen() const { return _offscreen; }
    // "opengl", "opengles2" or "software".
    const std::string& RendererName() const { return _rendererName; }
    const std::string& VideoDriverName() const { return _videoDriver; }

    // Polls every pending event (the frame loop does this at the start of each frame).
    void PumpEvents();
    // Shows the frame, then holds until the frame-rate target's time has passed (vsync when the
    // target is the platform default) and applies the screen-sleep setting.
    void EndFrame();
    void ToggleFullScreen();
    bool IsFullScreen() const;
    // Resizes the window (a window keeps its minimum); the new size is kept once its event arrives.
    void SetWindowSize(int width, int height);

private:
    SdlVideo();
    bool _HandleWindowEvent(const SDL_Event& event);
    void _ApplyFrameSettings();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer> _backend;
    std::unique_ptr<sdl::SdlInput> _input;
    std::string _rendererName;
    std::string _videoDriver;
    bool _offscreen = false;
    EventHandle _pumpHandle = 0;
    std::uint64_t _frameStart = 0;
    int _appliedFrameRate = -100;
    int _appliedSleep = -100;
};

}  // namespace engine
