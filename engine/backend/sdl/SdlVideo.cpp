/*
 * Opens the window and renderer, feeds SDL's events to the engine and paces the frames. Open tries
 * the choices in order of preference, gathers what failed into one log line and hooks PumpEvents
 * to the runtime's frame start. Each event goes first to the window handler, which changes
 * Application's state or the stored size, and then to SdlInput unless it was consumed. EndFrame
 * closes the frame: it presents, applies changed settings and sleeps out the remaining time.
 * Teardown follows the reverse order of creation.
 */
#include "engine/backend/sdl/SdlVideo.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/backend/sdl/SdlInput.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"

namespace engine {

namespace {

// The stored window size lives under these two keys; renaming one forgets the player's size.
constexpr const char* kPrefWidth = "WindowWidth";
constexpr const char* kPrefHeight = "WindowHeight";
constexpr int kDefaultFrameRate = 60;

// The index of a driver depends on how SDL was built, so it is looked up by name. Gives -1 if this
// SDL does not have it.
int RenderDriverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == name) return i;
    }
    return -1;
}

// The OpenGL implementation behind the renderer ("llvmpipe ..." on Mesa without a GPU).
std::string GlRendererString() {
    using GetString = const unsigned char* (*)(unsigned int);
    // Needs a current OpenGL context, so it is called only after the renderer has been created;
    // without one glGetString returns null and the result is empty.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get == nullptr) return {};
    const unsigned char* text = get(0x1F01);  // GL_RENDERER
    return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

}  // namespace

bool SdlVideo::HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display. Nothing is connected to here, so a
    // named display can still fail, which Open handles.
    return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

bool SdlVideo::ShowErrorBox(const std::string& title, const std::string& message) {
    if (!HasDisplay()) return false;
    // Open may have left the hint on "offscreen", where no box could appear.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0)
        return true;
    Log::Warning(std::string("No message box could be shown: ") + SDL_GetError());
    return false;
}

std::unique_ptr<SdlVideo> SdlVideo::Open(const VideoOptions& options) {
    std::unique_ptr<SdlVideo> video(new SdlVideo());
    bool offscreen = options.offscreen || !HasDisplay();
    std::vector<std::string> missing;
    // An earlier off-screen opening in this process must not stick.
    if (!offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!offscreen && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        missing.push_back(std::string("display (") + SDL_GetError() + ")");
        // A display that is named but does not start falls back to the off-screen driver instead
        // of failing; the reason goes into the log line.
        offscreen = true;
    }
    if (offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("Video: SDL cannot start the offscreen video driver: ") + SDL_GetError());
            return nullptr;
        }
    }
    video->_offscreen = offscreen;
    video->_videoDriver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "?";

    int w = options.width, h = options.height;
    // One missing side discards both: 1600 x 0 takes width and height from the preferences.
    if (w <= 0 || h <= 0) {
        w = Prefs::GetInt(kPrefWidth, kDefaultWidth);
        h = Prefs::GetInt(kPrefHeight, kDefaultHeight);
    }
    // Off screen any size goes (tests draw tiny frames); a window keeps its minimum.
    if (!offscreen) {
        // Each side is raised by itself, so 800 x 600 opens as 960 x 600.
        w = std::max(w, kMinWidth);
        h = std::max(h, kMinHeight);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (offscreen) flags |= SDL_WINDOW_HIDDEN;
    video->_window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (video->_window == nullptr) {
        Log::Error(std::string("Video: cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (!offscreen) SDL_SetWindowMinimumSize(video->_window, kMinWidth, kMinHeight);

    // The order is the preference: the first renderer that can be created ends the loop, and each
    // one that fails leaves its reason in `missing`.
    for (const char* name : {"opengl", "opengles2", "software"}) {
        const int index = RenderDriverIndex(name);
        if (index < 0) {
            missing.push_back(std::string(name) + " (not built into SDL)");
            continue;
        }
        const Uint32 rflags =
            std::string(name) == "software" ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        // Target-texture support is required because SdlRenderer draws into render textures and
        // the kept frame.
        video->_renderer = SDL_CreateRenderer(video->_window, index, rflags | SDL_RENDERER_TARGETTEXTURE);
        if (video->_renderer != nullptr) {
            video->_rendererName = name;
            break;
        }
        missing.push_back(std::string(name) + " (" + SDL_GetError() + ")");
    }
    if (video->_renderer == nullptr) {
        Log::Error("Video: no renderer works here; tried opengl, opengles2 and software");
        SDL_DestroyWindow(video->_window);
        // Cleared because ~SdlVideo still runs when `video` goes out of scope, and it would
        // destroy the window a second time.
        video->_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::string line =
        "Video: " + video->_rendererName + " renderer on the " + video->_videoDriver + " video driver";
    if (video->_rendererName != "software") {
        if (const std::string gl = GlRendererString(); !gl.empty()) line += " (" + gl + ")";
    }
    if (!missing.empty()) {
        line += "; missing:";
        for (const std::string& m : missing)
            line += " " + m + ";";
        // Each entry ends in a semicolon, and the last one is dropped: entries A and B give ";
        // missing: A; B".
        line.pop_back();
    }
    if (video->_rendererName == "software")
        Log::Warning(line + "; drawing will be slow");
    else
        Log::Step(line);

    video->_backend = std::make_unique<SdlRenderer>(video->_renderer, options.keepLastFrame);
    video->_input = std::make_unique<sdl::SdlInput>();
    // Resize events tell only of later changes, so the first size is passed in by hand.
    video->_input->SetScreenSize(video->_backend->ScreenWidth(), video->_backend->ScreenHeight());
    // The object keeps its address when the unique_ptr is handed to the caller, so the callback
    // may hold a raw pointer; the destructor removes the callback.
    SdlVideo* raw = video.get();
    video->_pumpHandle = Runtime::FrameStarted().Add([raw] { raw->PumpEvents(); });
    video->_frameStart = SDL_GetPerformanceCounter();
    video->_ApplyFrameSettings();
    return video;
}

SdlVideo::SdlVideo() = default;

SdlVideo::~SdlVideo() {
    // Goes first, so no frame start can call into an object being torn down. The backend then has
    // to go before the renderer that owns its textures, and the renderer before its window.
    Runtime::FrameStarted().Remove(_pumpHandle);
    _backend.reset();
    if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
    if (_window != nullptr) SDL_DestroyWindow(_window);
    // Undoes a NeverSleep setting that may still be in force.
    SDL_EnableScreenSaver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlVideo::IsFullScreen() const {
    // The desktop flag includes the plain full-screen bit, so either kind of full screen counts.
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlVideo::ToggleFullScreen() {
    if (_offscreen) return;
    const bool to = !IsFullScreen();
    if (SDL_SetWindowFullscreen(_window, to ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("Video: cannot change full screen: ") + SDL_GetError());
}

void SdlVideo::SetWindowSize(int width, int height) {
    if (!_offscreen) {
        width = std::max(width, kMinWidth);
        height = std::max(height, kMinHeight);
    }
    SDL_SetWindowSize(_window, width, height);
}

// True means consumed, and the event stops here. Window events return false even when handled,
// because SdlInput also needs the size changes and focus losses.
bool SdlVideo::_HandleWindowEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        Application::Quit();
        return true;
    }
    // Ignoring repeats keeps a held F11 from switching back and forth.
    if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
        const SDL_Keycode key = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
            ToggleFullScreen();
            return true;
        }
        return false;
    }
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The windowed size is the one to come back to; full screen is not kept.
            if (!IsFullScreen() && (SDL_GetWindowFlags(_window) & SDL_WINDOW_MAXIMIZED) == 0) {
                // Written on every size event, whether the player or SetWindowSize caused it.
                Prefs::SetInt(kPrefWidth, e.window.data1);
                Prefs::SetInt(kPrefHeight, e.window.data2);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Application::SetFocused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Application::SetFocused(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            Application::SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            Application::SetPaused(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Application::Quit();
            break;
        default:
            break;
    }
    return false;
}

void SdlVideo::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (_HandleWindowEvent(e)) continue;
        _input->Handle(e);
    }
    _input->SyncTextInput();
}

void SdlVideo::_ApplyFrameSettings() {
    // The applied value starts at -100, so the default of -1 counts as a change on the first call
    // and turns vsync on.
    if (Application::targetFrameRate != _appliedFrameRate) {
        _appliedFrameRate = Application::targetFrameRate;
        // The platform default waits for the display; a set target is kept by the limiter alone.
        SDL_RenderSetVSync(_renderer, _appliedFrameRate <= 0 ? 1 : 0);
    }
    if (Application::sleepTimeout != _appliedSleep) {
        _appliedSleep = Application::sleepTimeout;
        if (_appliedSleep == SleepTimeout::NeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

void SdlVideo::EndFrame() {
    _backend->Present();
    _ApplyFrameSettings();
    // Vsync may not hold (Xvfb, offscreen), so the limiter always keeps the target.
    const int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : kDefaultFrameRate;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto frameTicks = static_cast<std::uint64_t>(frequency / fps);
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const std::uint64_t due = _frameStart + frameTicks;
    if (now < due) {
        // Rounds down to whole milliseconds: at 60 frames a second a frame lasts about 16.67 ms,
        // so after 10 ms of work the delay is 6 ms, and a rest below 1 ms is not slept.
        const auto ms = static_cast<Uint32>(static_cast<double>(due - now) * 1000.0 / frequency);
        if (ms > 0) SDL_Delay(ms);
        // Counting from the due time rather than the time of waking keeps small sleep errors from
        // adding up over the frames.
        _frameStart = due;
    } else {
        // A frame that ran late starts the next one now instead of rushing to catch up.
        _frameStart = now;
    }
}

}  // namespace engine
