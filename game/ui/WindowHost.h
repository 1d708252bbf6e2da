#pragma once

namespace engine {
class GameObject;
}

// The screen the windows live on: one canvas with the event system, the window manager and its
// shared chrome (background, the two window layers, back and home buttons, the resource counters,
// the title), built from the template "ui/WindowChrome.json". The main scene builds it when the
// game has a screen; headless runs and the battle harness never do.
namespace WindowHost {

// Builds the host once; a second call returns the one already built. Null (logged) when the
// chrome template does not build.
engine::GameObject* Build();

}  // namespace WindowHost
