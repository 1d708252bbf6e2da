/*
 * Keeps the UI's screen size, maps screen pixels to canvas units, lists canvases by stacking order
 * and combines group settings up the parent chain. Canvases enter a shared registry in OnEnable
 * and leave it in OnDisable, and TopFirst sorts a copy of it. The mapping reads the screen size on
 * each call, so a new size takes effect at once.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {

struct ScreenState {
    int width = 0, height = 0;
    std::optional<Rect> safeArea;
};
ScreenState& SS() {
    static ScreenState s;
    return s;
}
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> r;
    return r;
}

}  // namespace

int UIScreen::Width() {
    return SS().width > 0 ? SS().width : Graphics::ScreenWidth();
}
int UIScreen::Height() {
    return SS().height > 0 ? SS().height : Graphics::ScreenHeight();
}
Rect UIScreen::SafeArea() {
    if (SS().safeArea) return *SS().safeArea;
    return {0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
}
void UIScreen::SetSize(int width, int height) {
    // Negative sizes become 0, and each axis falls back to the backend on its own.
    SS().width = std::max(width, 0);
    SS().height = std::max(height, 0);
}
void UIScreen::SetSafeArea(std::optional<Rect> area) {
    SS().safeArea = area;
}
void UIScreen::Reset() {
    SS() = {};
}

float Canvas::ScaleFactor() const {
    const float sw = static_cast<float>(UIScreen::Width()), sh = static_cast<float>(UIScreen::Height());
    // Written as !(x > 0) so that NaN also ends up here; a scale of 1 keeps the divisions by it
    // valid.
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f) || !(sw > 0.0f) || !(sh > 0.0f))
        return 1.0f;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A 2560x720 screen against 1280x720 gives 1 and 0 here, and at a blend of 0.5 the scale is
    // 2^0.5, about 1.41.
    const float lw = std::log2(sw / referenceResolution.x), lh = std::log2(sh / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * m);
}

Rect Canvas::CanvasRect() const {
    const float s = ScaleFactor();
    return {0, 0, UIScreen::Width() / s, UIScreen::Height() / s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 p) const {
    const float s = ScaleFactor();
    return {p.x / s, p.y / s};
}

Vector2 Canvas::CanvasToScreen(Vector2 p) const {
    const float s = ScaleFactor();
    return {p.x * s, p.y * s};
}

void Canvas::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}
void Canvas::OnDisable() {
    auto& r = Registry();
    // The registry holds raw pointers, so a canvas must be out of it before it is destroyed.
    // OnDestroy calls this again, which does nothing if it has already left.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}
void Canvas::OnDestroy() {
    OnDisable();
}

std::vector<Canvas*> Canvas::TopFirst() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    // Registry order is enable order; reversed, the newest comes first among equal orders.
    std::reverse(out.begin(), out.end());
    // Must be a stable sort, or the newest-first order among equals is lost.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return out;
}

float CanvasGroup::AlphaOf(const GameObject* o) {
    float a = 1.0f;
    // Starts at the object itself and goes on to the root: 0.5 inside 0.5 gives 0.25, and a
    // disabled group is skipped.
    for (const GameObject* t = o; t != nullptr; t = t->Parent())
        if (const CanvasGroup* g = t->GetComponent<CanvasGroup>(); g != nullptr && g->IsEnabled())
            a *= g->alpha;
    return a;
}

bool CanvasGroup::InteractableOf(const GameObject* o) {
    for (const GameObject* t = o; t != nullptr; t = t->Parent())
        if (const CanvasGroup* g = t->GetComponent<CanvasGroup>();
            g != nullptr && g->IsEnabled() && !g->interactable)
            return false;
    return true;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject* o) {
    for (const GameObject* t = o; t != nullptr; t = t->Parent())
        if (const CanvasGroup* g = t->GetComponent<CanvasGroup>();
            g != nullptr && g->IsEnabled() && !g->blocksRaycasts)
            return false;
    return true;
}

}  // namespace engine
