#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"

namespace engine {

// The screen as the UI sees it: its size in pixels and its safe area (the part no notch or bar
// covers), lower-left origin. Without an override both follow the graphics backend.
class UIScreen {
public:
    static int Width();
    static int Height();
    static Rect SafeArea();
    // Tests and the window pick a size; a zero size goes back to the backend's.
    static void SetSize(int width, int height);
    static void SetSafeArea(std::optional<Rect> area);
    static void Reset();
};

// Root of a UI tree drawn over the world. Its rectangle is the screen scaled to the reference
// resolution: the scale is the width ratio, the height ratio, or a blend of both in log space by
// `matchWidthOrHeight` (0 width, 1 height). Canvases draw and take input by sorting order,
// higher on top.
class Canvas : public Component {
public:
    Vector2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    float ScaleFactor() const;
    // The canvas's own rectangle: (0, 0) to the screen size in canvas units.
    Rect CanvasRect() const;
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvas) const;

    // Every enabled canvas active in the hierarchy, highest sorting order first (later-created
    // first among equals, so the newest sits on top).
    static std::vector<Canvas*> TopFirst();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Alpha, interactivity and pointer blocking for a whole subtree. Groups nest: alphas multiply, and
// one group that is not interactable or does not block turns that off below it.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The combined values for an object (1, true, true with no group above it).
    static float AlphaOf(const GameObject* object);
    static bool InteractableOf(const GameObject* object);
    static bool BlocksRaycastsOf(const GameObject* object);
};

}  // namespace engine
