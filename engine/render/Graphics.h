#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/Texture.h"

namespace engine {

class Camera;
class DrawList;
class RenderBackend;
class Renderer;

// The render stage of the frame: every active camera draws the renderers it sees through the
// graphics backend (cameras with a render texture first, then the screen's, each by depth).
// Without a backend (headless) nothing is drawn and nothing is built.
class Graphics {
public:
    // The backend to draw through (null: none). With `everyFrame` the frame loop's render stage
    // draws each frame; without, only RenderFrame and RenderCamera draw (a headless run that
    // wants one picture at its end). The backend outlives its use.
    static void SetBackend(RenderBackend* backend, bool everyFrame = true);
    static RenderBackend* Backend();

    // Screen size in pixels: the backend's, or 1280 x 720 without one.
    static int ScreenWidth();
    static int ScreenHeight();

    // Drawn over the screen cameras each frame into a list of screen-sized triangles (the UI).
    static void SetOverlay(std::function<void(DrawList&, int width, int height)> overlay);
    // Drawn after the overlay into the same list (the developers' tools).
    static void SetDebugOverlay(std::function<void(DrawList&, int width, int height)> overlay);

    // One frame's rendering, as the frame loop's render stage runs it.
    static void RenderFrame();
    // One camera now, into its target.
    static void RenderCamera(Camera& camera);
    // The last screen frame drawn; false without a backend or before the first frame.
    static bool ReadScreen(Texture& out);

    // Sorting layers in draw order; "Default" is always one of them (first unless placed).
    static void SetSortingLayers(const std::vector<std::string>& names);
    // The draw rank of a layer name, or -1 when there is no such layer.
    static int SortingLayerValue(std::string_view name);
    // Changes whenever the layer list changes (renderers cache their rank).
    static int SortingLayerEpoch();

    // Every renderer that may draw (enabled, active in the hierarchy), in no particular order.
    static const std::vector<Renderer*>& Renderers();
    static const std::vector<Camera*>& Cameras();

    static void _Register(Renderer* renderer);
    static void _Unregister(Renderer* renderer);
    static void _Register(Camera* camera);
    static void _Unregister(Camera* camera);
};

}  // namespace engine
