/*
 * Turns ImGui frames into textured triangles for the engine's own draw list. One State, reached
 * through S(), holds the ImGui context, the font texture and the passes keyed by owner. Install
 * creates the context, builds the texture and registers Frame as the debug overlay. Frame then
 * feeds input, runs the passes, lets ImGui render and hands the result to Emit. Shutdown takes
 * this down in the opposite direction, and an empty context pointer means not installed.
 */
#include "engine/ui/ImmediateGui.h"

#include <imgui.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/image/Texture.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {

struct State {
    ImGuiContext* context = nullptr;
    // ImGui keeps this texture's raw address as its texture ID, so it has to live as long as the
    // context may draw with it.
    std::unique_ptr<Texture> fontAtlas;
    // Ordered by owner address, so passes run in that order and not in the order they were added.
    std::map<const void*, std::function<void()>> passes;
    bool wantsPointer = false;
    // Scratch buffers for Emit, cleared for each command but kept here so their capacity is
    // reused.
    std::vector<DrawVertex> vertices;
    std::vector<std::int32_t> indices;
};

State& S() {
    static State s;
    return s;
}

// Needs a current ImGui context. The pixel pointer belongs to ImGui's font atlas, so it is only
// read here, never freed.
void BuildFontAtlas(State& s) {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    s.fontAtlas = std::make_unique<Texture>(width, height);
    s.fontAtlas->filterMode = FilterMode::Point;
    // ImGui's rows run from the top; the texture's from the bottom.
    std::vector<Color32> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
            // With a height of 64, source row 0 lands in row 63. Emit flips the v coordinate to
            // match, so the two must change together.
            rows[static_cast<std::size_t>(height - 1 - y) * width + x] = Color32{p[0], p[1], p[2], p[3]};
        }
    s.fontAtlas->SetPixels(rows);
    io.Fonts->SetTexID(static_cast<ImTextureID>(s.fontAtlas.get()));
}

void FeedInput(int width, int height) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // ImGui requires a positive time step, so a frame of zero length is reported as one
    // millisecond.
    io.DeltaTime = std::max(1.0f / 1000.0f, static_cast<float>(Time::unscaledDeltaTime));
    const Vector2 mouse = Input::mousePosition();
    // The engine's pointer y runs up from the bottom and ImGui's down from the top: at height 720,
    // y 700 becomes 20.
    io.MousePos = ImVec2(mouse.x, static_cast<float>(height) - mouse.y);
    io.MouseDown[0] = Input::GetMouseButton(0);
    io.MouseDown[1] = Input::GetMouseButton(1);
    const Vector2 wheel = Input::mouseScrollDelta();
    io.MouseWheelH = wheel.x;
    io.MouseWheel = wheel.y;
}

// ImGui's lists into the screen list. The list has no scissor, so a triangle outside its
// command's clip rectangle is left out (a scrolled-away line vanishes whole).
void Emit(State& s, DrawList& list, const ImDrawData& data) {
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* cmds = data.CmdLists[n];
        for (const ImDrawCmd& cmd : cmds->CmdBuffer) {
            // Commands carrying a user callback are passed over, so the callback is not run.
            if (cmd.UserCallback != nullptr || cmd.ElemCount == 0) continue;
            const ImVec4 clip = cmd.ClipRect;
            s.vertices.clear();
            s.indices.clear();
            // Maps an index in ImGui's vertex buffer to its place in s.vertices, so shared corners
            // are copied once: a quad with indices 0 1 2 0 2 3 gives four vertices and six
            // indices. It starts afresh for each command because the buffers do too.
            std::map<unsigned, std::int32_t> remap;
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                const ImDrawIdx* tri = cmds->IdxBuffer.Data + cmd.IdxOffset + i;
                float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
                for (int k = 0; k < 3; ++k) {
                    const ImDrawVert& v = cmds->VtxBuffer[static_cast<int>(cmd.VtxOffset + tri[k])];
                    minX = std::min(minX, v.pos.x);
                    maxX = std::max(maxX, v.pos.x);
                    minY = std::min(minY, v.pos.y);
                    maxY = std::max(maxY, v.pos.y);
                }
                // Half a pixel of slack keeps triangles that touch the clip edge: with clip.x at
                // 10, a left edge at 9.6 stays and one at 9.4 is dropped.
                if (minX < clip.x - 0.5f || minY < clip.y - 0.5f || maxX > clip.z + 0.5f ||
                    maxY > clip.w + 0.5f)
                    continue;
                for (int k = 0; k < 3; ++k) {
                    const unsigned index = cmd.VtxOffset + tri[k];
                    // The size before the push is the index the new vertex will get; for a known
                    // vertex emplace changes nothing and returns the earlier entry.
                    auto [it, added] = remap.emplace(index, static_cast<std::int32_t>(s.vertices.size()));
                    if (added) {
                        const ImDrawVert& v = cmds->VtxBuffer[static_cast<int>(index)];
                        const ImU32 c = v.col;
                        // The colour is unpacked from the low byte up as red, green, blue, alpha:
                        // 0x80FF0000 gives blue 255 and alpha 128.
                        s.vertices.push_back(DrawVertex{v.pos.x, v.pos.y,
                                                        Color32{static_cast<std::uint8_t>(c & 0xff),
                                                                static_cast<std::uint8_t>((c >> 8) & 0xff),
                                                                static_cast<std::uint8_t>((c >> 16) & 0xff),
                                                                static_cast<std::uint8_t>((c >> 24) & 0xff)},
                                                        v.uv.x, 1.0f - v.uv.y});
                    }
                    s.indices.push_back(it->second);
                }
            }
            if (s.indices.empty()) continue;
            // The ID is cast straight back to a Texture, so any image a pass gives to ImGui must
            // use a Texture pointer as its ID.
            list.AppendScreen(static_cast<const Texture*>(cmd.GetTexID()), BlendMode::Alpha, s.vertices,
                              s.indices);
        }
    }
}

void Frame(DrawList& list, int width, int height) {
    State& s = S();
    // The flag is cleared here because a true left from the last drawn frame would otherwise keep
    // the pointer from the game after the last pass is gone.
    if (s.context == nullptr || s.passes.empty()) {
        s.wantsPointer = false;
        return;
    }
    ImGui::SetCurrentContext(s.context);
    FeedInput(width, height);
    ImGui::NewFrame();
    // A pass may remove itself or another while running.
    const auto passes = s.passes;
    // The loop walks a copy, so a pass removed during the frame can still run once more and one
    // added waits for the next frame. What a pass captures must therefore outlive the frame. Empty
    // functions are skipped, as calling one would throw.
    for (const auto& [owner, pass] : passes)
        if (pass) pass();
    ImGui::Render();
    s.wantsPointer = ImGui::GetIO().WantCaptureMouse;
    if (const ImDrawData* data = ImGui::GetDrawData()) Emit(s, list, *data);
}

}  // namespace

// A second call does nothing. The overlay is registered last, so Frame cannot be called before the
// font texture exists.
void ImmediateGui::Install() {
    State& s = S();
    if (s.context != nullptr) return;
    IMGUI_CHECKVERSION();
    s.context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    BuildFontAtlas(s);
    Graphics::SetDebugOverlay(Frame);
}

// The overlay is unhooked first so Frame is not called on a dying context, and the texture goes
// after the context that refers to it. Passes are dropped too and must be added again after
// another Install.
void ImmediateGui::Shutdown() {
    State& s = S();
    if (s.context == nullptr) return;
    Graphics::SetDebugOverlay(nullptr);
    ImGui::DestroyContext(s.context);
    s.context = nullptr;
    s.fontAtlas.reset();
    s.passes.clear();
    s.wantsPointer = false;
}

bool ImmediateGui::IsInstalled() {
    return S().context != nullptr;
}

// Works before Install as well, since the table does not depend on the context. The owner is only
// a key and is never dereferenced.
void ImmediateGui::AddPass(const void* owner, std::function<void()> pass) {
    S().passes[owner] = std::move(pass);
}

void ImmediateGui::RemovePass(const void* owner) {
    S().passes.erase(owner);
}

bool ImmediateGui::WantsPointer() {
    return S().wantsPointer;
}

}  // namespace engine
