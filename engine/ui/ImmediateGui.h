#pragma once

#include <functional>

namespace engine {

// Dear ImGui drawn over the screen through the renderer's geometry path: each frame it feeds the
// pointer and the wheel to ImGui, runs the passes, and hands ImGui's triangles to the screen list
// after the UI. With no pass nothing is built. Between ImGui::NewFrame and ImGui::Render a pass
// may call any ImGui function.
class ImmediateGui {
public:
    static void Install();
    static void Shutdown();
    static bool IsInstalled();
    // One pass per owner; adding again replaces it.
    static void AddPass(const void* owner, std::function<void()> pass);
    static void RemovePass(const void* owner);
    // Whether ImGui wanted the pointer last frame (the game then ignores it).
    static bool WantsPointer();
};

}  // namespace engine
