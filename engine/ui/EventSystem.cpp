/*
 * Drives the UI on each update: lays out the canvases, hands pointer events to the objects under
 * them, then moves or submits the selection from the keyboard. Raycast finds the hit object, and
 * handlers are looked up from there towards the root, so a parent can serve its children. What
 * lasts between updates is one Press per held pointer and the selected element. Input is also
 * given Raycast as its UI hit test, in Awake.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

std::optional<Rect> Intersect(std::optional<Rect> a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->x + a->width, b.x + b.width),
                y1 = std::min(a->y + a->height, b.y + b.height);
    // Rectangles that do not meet give size 0, not a negative one, and Inside is then false for
    // every point.
    return Rect{x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

bool Inside(const std::optional<Rect>& clip, Vector2 p) {
    // No clip means no limit. The far edges are excluded, so a point on the border between two
    // touching rectangles belongs to just one.
    return !clip ||
           (p.x >= clip->x && p.x < clip->x + clip->width && p.y >= clip->y && p.y < clip->y + clip->height);
}

// Topmost first: later siblings and children are drawn above earlier ones and their parent.
GameObject* HitIn(GameObject* o, Vector2 p, std::optional<Rect> clip) {
    if (!o->ActiveInHierarchy()) return nullptr;
    // One such group removes the whole subtree, and since the walk comes down from the canvas,
    // groups between the two have been checked already.
    if (const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        g != nullptr && g->IsEnabled() && !g->blocksRaycasts)
        return nullptr;
    if (o->GetComponent<RectMask2D>() != nullptr)
        if (const RectTransform* rt = o->GetComponent<RectTransform>()) {
            // clip is this call's own copy, so the mask narrows this object and its children but
            // not its siblings.
            clip = Intersect(clip, rt->CanvasRect());
            if (!Inside(clip, p)) return nullptr;
        }
    const auto& kids = o->Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject* hit = HitIn(*it, p, clip)) return hit;
    // A nested canvas answers for itself in its own order.
    if (const Graphic* g = o->GetComponent<Graphic>();
        g != nullptr && g->IsEnabled() && g->raycastTarget && Inside(clip, p) && g->Raycast(p))
        return o;
    return nullptr;
}

// Gives the nearest active handler at or above o. A null o gives null, so a missed raycast can be
// passed in as it is. The dynamic_cast is needed because handler interfaces are base classes of
// their own, as in Button.
template <class H>
H* HandlerUp(GameObject* o) {
    for (; o != nullptr; o = o->Parent())
        for (Component* c : o->GetComponents<Component>())
            if (auto* h = dynamic_cast<H*>(c); h != nullptr && c->IsActiveAndEnabled()) return h;
    return nullptr;
}

// Same walk as HandlerUp, but gives the object that owns the handler, which a press can keep and
// compare on release.
template <class H>
GameObject* HandlerObject(GameObject* o) {
    for (; o != nullptr; o = o->Parent())
        for (Component* c : o->GetComponents<Component>())
            if (dynamic_cast<H*>(c) != nullptr && c->IsActiveAndEnabled()) return o;
    return nullptr;
}

void LayoutTree(GameObject* o) {
    if (!o->ActiveInHierarchy()) return;
    // Children go first, so nested groups are laid out before the group around them.
    for (GameObject* c : o->Children())
        LayoutTree(c);
    if (LayoutGroup* g = o->GetComponent<LayoutGroup>(); g != nullptr && g->IsEnabled()) g->SetLayout();
}

Vector2 CenterOf(const Selectable* s) {
    const RectTransform* rt = s->GetComponent<RectTransform>();
    if (rt == nullptr) return {};
    const Rect r = rt->CanvasRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace

Event<>& EventSystem::OnBack() {
    static Event<> e;
    return e;
}

GameObject* EventSystem::Raycast(Vector2 screen) {
    // Pairs _BeginPass with _EndPass through the destructor, so the pass also ends on the early
    // return from the loop.
    struct Pass {
        Pass() { RectTransform::_BeginPass(); }
        ~Pass() { RectTransform::_EndPass(); }
    } pass;
    for (Canvas* c : Canvas::TopFirst()) {
        // Only root canvases; a nested one is part of its parent's tree.
        if (c->GetGameObject()->Parent() != nullptr &&
            c->GetGameObject()->Parent()->GetComponentInParent<Canvas>() != nullptr)
            continue;
        if (GameObject* hit = HitIn(c->GetGameObject(), c->ScreenToCanvas(screen), std::nullopt)) return hit;
    }
    return nullptr;
}

void EventSystem::UpdateLayouts() {
    for (Canvas* c : Canvas::TopFirst())
        LayoutTree(c->GetGameObject());
}

void EventSystem::Awake() {
    current = this;
    Input::SetUIHitTest([](Vector2 p) { return Raycast(p) != nullptr; });
}

void EventSystem::OnDestroy() {
    // An older event system going away must not clear the hit test of the one that replaced it.
    if (current == this) {
        current = nullptr;
        Input::SetUIHitTest(nullptr);
    }
}

void EventSystem::SetSelected(Selectable* s) {
    Selectable* old = _selected.Get();
    if (old == s) return;
    // Stored before the callbacks, so _selected already names the new element when OnDeselect and
    // OnSelect run.
    _selected = s;
    if (old != nullptr) old->OnDeselect();
    if (s != nullptr) s->OnSelect();
}

void EventSystem::Update() {
    // The order matters: raycasts need the rectangles just laid out, and keys go to the element a
    // press has just selected.
    UpdateLayouts();
    _Pointers();
    _Keys();
}

void EventSystem::_Pointers() {
    for (const PointerEvent& ev : Input::PointerEvents()) {
        auto it = std::find_if(_presses.begin(), _presses.end(),
                               [&](const Press& p) { return p.id == ev.id && p.active; });
        if (ev.type == PointerEventType::Down) {
            // A second Down for a pointer that is still held is ignored, so one id has one press
            // at a time.
            if (it != _presses.end()) continue;
            Press p;
            p.id = ev.id;
            p.active = true;
            p.data.pointerId = ev.id;
            p.data.position = p.data.pressPosition = ev.position;
            GameObject* hit = Raycast(ev.position);
            p.data.hovered = hit;
            if (GameObject* down = HandlerObject<IPointerDownHandler>(hit)) {
                p.data.pointerPress = down;
                HandlerUp<IPointerDownHandler>(down)->OnPointerDown(p.data);
            } else {
                p.data.pointerPress = HandlerObject<IPointerClickHandler>(hit);
            }
            p.dragHandler = HandlerObject<IDragHandler>(hit);
            // A press elsewhere than the selection drops it (a focused field loses focus).
            Selectable* sel = _selected.Get();
            if (sel != nullptr &&
                (hit == nullptr || (!hit->IsChildOf(sel->GetGameObject()) && hit != sel->GetGameObject())))
                SetSelected(nullptr);
            // Runs after the drop above, so pressing an element outside the old selection
            // deselects that one even if the new one is not interactable.
            if (Selectable* s = HandlerUp<Selectable>(hit); s != nullptr && s->IsInteractable())
                SetSelected(s);
            _presses.push_back(std::move(p));
            continue;
        }
        // Moves and releases without a press, such as plain hovering, are ignored.
        if (it == _presses.end()) continue;
        Press& p = *it;
        const Vector2 before = p.data.position;
        p.data.position = ev.position;
        GameObject* dragObject = p.dragHandler.Get();
        float scale = 1.0f;
        if (dragObject != nullptr)
            if (const Canvas* c = dragObject->GetComponentInParent<Canvas>()) scale = c->ScaleFactor();
        // Drag deltas are in canvas units: 30 pixels at a scale of 1.5 become 20.
        p.data.delta = {(ev.position.x - before.x) / scale, (ev.position.y - before.y) / scale};
        // Starts once per press. With no drag handler under the press dragStarted stays false, so
        // the release can still count as a click.
        if (ev.dragging && !p.dragStarted && dragObject != nullptr) {
            p.dragStarted = true;
            p.data.dragging = true;
            p.data.pointerDrag = dragObject;
            if (auto* b = HandlerUp<IBeginDragHandler>(dragObject)) b->OnBeginDrag(p.data);
        }
        if (p.dragStarted && ev.type == PointerEventType::Move)
            if (GameObject* d = p.data.pointerDrag.Get())
                if (auto* h = HandlerUp<IDragHandler>(d)) h->OnDrag(p.data);
        if (ev.type != PointerEventType::Up) continue;
        GameObject* hit = Raycast(ev.position);
        p.data.hovered = hit;
        GameObject* press = p.data.pointerPress.Get();
        // The pressed object gets its up wherever the pointer is released, so a held button is let
        // go.
        if (press != nullptr)
            if (auto* up = HandlerUp<IPointerUpHandler>(press)) up->OnPointerUp(p.data);
        // A click needs a release over the same click handler that was pressed, with no drag in
        // between. If the press went to a down handler below the click handler, the two objects
        // differ and no click follows.
        if (!p.dragStarted && press != nullptr && HandlerObject<IPointerClickHandler>(hit) == press)
            HandlerUp<IPointerClickHandler>(press)->OnPointerClick(p.data);
        if (p.dragStarted) {
            // OnDrop goes out before OnEndDrag, so the target is told while the source still
            // counts the drag as running.
            if (auto* drop = HandlerUp<IDropHandler>(hit)) drop->OnDrop(p.data);
            if (GameObject* d = p.data.pointerDrag.Get())
                if (auto* end = HandlerUp<IEndDragHandler>(d)) end->OnEndDrag(p.data);
        }
        _presses.erase(it);
    }
}

Selectable* EventSystem::_Next(Selectable* from, Vector2 dir, bool wrap) const {
    std::vector<Selectable*> all;
    for (Selectable* s : FindObjectsOfType<Selectable>())
        if (s->IsActiveAndEnabled() && s->Navigable() && s->GetComponent<RectTransform>() != nullptr)
            all.push_back(s);
    if (all.empty()) return nullptr;
    // Only the topmost canvas that has any selectable takes the keyboard (a popup over a window).
    int top = -1 << 30;
    for (Selectable* s : all)
        if (const Canvas* c = s->GetGameObject()->GetComponentInParent<Canvas>())
            top = std::max(top, c->sortingOrder);
    std::erase_if(all, [&](Selectable* s) {
        const Canvas* c = s->GetGameObject()->GetComponentInParent<Canvas>();
        return c != nullptr && c->sortingOrder != top;
    });
    // Reading order: top to bottom, then left to right.
    std::stable_sort(all.begin(), all.end(), [](Selectable* a, Selectable* b) {
        const Vector2 pa = CenterOf(a), pb = CenterOf(b);
        if (std::abs(pa.y - pb.y) > 1.0f) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    auto at = std::find(all.begin(), all.end(), from);
    if (wrap) {
        if (at == all.end()) return dir.x < 0 ? all.back() : all.front();
        const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(all.size());
        // Stepping back adds n - 1 instead of subtracting 1, because % of a negative number is not
        // positive in C++: from 0 of 4 it gives 3.
        const std::ptrdiff_t i = ((at - all.begin()) + (dir.x < 0 ? n - 1 : 1)) % n;
        return all[static_cast<std::size_t>(i)];
    }
    if (at == all.end()) return all.front();
    const Vector2 o = CenterOf(from);
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* s : all) {
        if (s == from) continue;
        const Vector2 d = CenterOf(s) - o;
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 0.0f) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Sideways distance counts double and the lowest score wins. Pressing right, an element at
        // (100, 0) scores 100 and beats a nearer one at (40, 40), which scores 40 + 80 = 120.
        const float score = along + across * 2.0f;
        if (best == nullptr || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    // With nothing that way, returning from makes SetSelected do nothing.
    return best != nullptr ? best : from;
}

void EventSystem::_Keys() {
    Selectable* sel = _selected.Get();
    // Tested before typing is considered, so Escape works in a text field too. The same goes for
    // Tab below, which lets the keyboard leave a field.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        OnBack().Raise();
        return;
    }
    // A focused text field keeps the arrows, Enter and the rest to itself.
    const bool typing = sel != nullptr && sel->WantsKeys();
    if (Input::GetKeyDown(KeyCode::Tab)) {
        const bool back = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        SetSelected(_Next(sel, {back ? -1.0f : 1.0f, 0.0f}, true));
        return;
    }
    if (typing) return;
    const std::pair<KeyCode, Vector2> arrows[] = {{KeyCode::LeftArrow, {-1, 0}},
                                                  {KeyCode::RightArrow, {1, 0}},
                                                  {KeyCode::UpArrow, {0, 1}},
                                                  {KeyCode::DownArrow, {0, -1}}};
    for (const auto& [key, dir] : arrows)
        if (Input::GetKeyDown(key)) {
            SetSelected(_Next(sel, dir, false));
            return;
        }
    if (Input::GetKeyDown(KeyCode::Return) && sel != nullptr && sel->IsActiveAndEnabled()) sel->OnSubmit();
}

bool Selectable::IsInteractable() const {
    // Groups can only take interactivity away: one non-interactable group at or above the element
    // is enough for false.
    return interactable && CanvasGroup::InteractableOf(GetGameObject());
}

}  // namespace engine
