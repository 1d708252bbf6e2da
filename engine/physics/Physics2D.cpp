#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"

namespace engine {

namespace {

// A box's x range in the sweep, by its place in `live`.
struct Span {
    float minX;
    std::uint32_t box;
};

struct State {
    std::vector<BoxCollider2D*> colliders;
    std::array<std::uint32_t, 32> ignoreMasks{};
    bool hooked = false;
    // Bumped at the start of a contact pass and after every listener it calls: no box can move
    // between two bumps, so its bounds are looked up once in between.
    std::uint64_t boundsPass = 0;
    // The contact pass's working lists, kept from frame to frame.
    std::vector<BoxCollider2D*> live;
    std::vector<Ref<BoxCollider2D>> contacts;
    std::vector<Span> spans;
    std::vector<std::pair<float, BoxCollider2D*>> sorted;
    std::vector<float> maxXs;
    std::array<std::vector<std::size_t>, 32> byLayer;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::vector<std::pair<BoxCollider2D*, BoxCollider2D*>> starts;
};

State& Get() {
    static State state;
    return state;
}

std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[10] = "RaycastCollider";
        return n;
    }();
    return names;
}

int LayerIndex(int layer) {
    return std::clamp(layer, 0, 31);
}

bool Ignored(const BoxCollider2D* a, const BoxCollider2D* b) {
    const int la = LayerIndex(a->GetGameObject()->layer);
    const int lb = LayerIndex(b->GetGameObject()->layer);
    return (Get().ignoreMasks[la] & (1u << lb)) != 0;
}

bool Usable(const BoxCollider2D* c) {
    return c != nullptr && c->IsAlive() && c->_registered && c->IsActiveAndEnabled();
}

// The box's Min and Max, from one look at its position per pass (the same sums as theirs).
void LookUpBounds(BoxCollider2D* c) {
    const std::uint64_t pass = Get().boundsPass;
    if (c->_boundsPass == pass) return;
    c->_boundsPass = pass;
    const Vector3 p = c->GetGameObject()->transform.Position();
    const float hx = std::fabs(c->size.x) * 0.5f;
    const float hy = std::fabs(c->size.y) * 0.5f;
    c->_min = {p.x + c->offset.x - hx, p.y + c->offset.y - hy};
    c->_max = {p.x + c->offset.x + hx, p.y + c->offset.y + hy};
}

// A listener may have moved, resized or switched off any box.
void ListenerRan() {
    ++Get().boundsPass;
}

// BoxCollider2D::Overlaps on the bounds of this pass.
bool Touches(BoxCollider2D* a, BoxCollider2D* b) {
    if (!(a->isTrigger || b->isTrigger) || Ignored(a, b)) return false;
    LookUpBounds(a);
    LookUpBounds(b);
    return a->_min.x <= b->_max.x && b->_min.x <= a->_max.x && a->_min.y <= b->_max.y &&
           b->_min.y <= a->_max.y;
}

void Unlink(BoxCollider2D* a, BoxCollider2D* b) {
    std::erase_if(a->_contacts, [b](const Ref<BoxCollider2D>& c) { return c.Get() == b || !c; });
    std::erase_if(b->_contacts, [a](const Ref<BoxCollider2D>& c) { return c.Get() == a || !c; });
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = LayerNames();
    for (int i = 0; i < 32; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return LayerNames()[layer];
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer >= 0 && layer <= 31) LayerNames()[layer] = std::string(name);
}

std::optional<RaycastHit> Physics2D::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                             std::uint32_t layerMask) {
    const float length = direction.Magnitude();
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) return std::nullopt;
    const Vector3 dir = direction / length;
    std::optional<RaycastHit> best;
    for (BoxCollider2D* c : Get().colliders) {
        if (!Usable(c)) continue;
        const int layer = c->GetGameObject()->layer;
        if (layer < 0 || layer > 31 || (layerMask & (1u << layer)) == 0) continue;
        const float z = c->GetGameObject()->transform.Position().z;
        if (dir.z == 0.0f) continue;
        const float t = (z - origin.z) / dir.z;
        if (!(t >= 0.0f) || t > maxDistance) continue;
        const Vector3 p = origin + dir * t;
        const Vector2 lo = c->Min(), hi = c->Max();
        if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) continue;
        if (!best || t < best->distance) best = RaycastHit{c, Vector3(p.x, p.y, z), t};
    }
    return best;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    const int a = LayerIndex(layerA), b = LayerIndex(layerB);
    auto& masks = Get().ignoreMasks;
    if (ignore) {
        masks[a] |= 1u << b;
        masks[b] |= 1u << a;
    } else {
        masks[a] &= ~(1u << b);
        masks[b] &= ~(1u << a);
    }
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return (Get().ignoreMasks[LayerIndex(layerA)] & (1u << LayerIndex(layerB))) != 0;
}

int Physics2D::ColliderCount() {
    return static_cast<int>(Get().colliders.size());
}

void Physics2D::_Register(BoxCollider2D* collider) {
    State& state = Get();
    if (!state.hooked) {
        // The frame loop keeps FrameStarted listeners across resets, so one subscription serves.
        Runtime::FrameStarted().Add([] { Step(); });
        state.hooked = true;
    }
    if (collider->_registered) return;
    collider->_registered = true;
    state.colliders.push_back(collider);
}

void Physics2D::_Unregister(BoxCollider2D* collider) {
    if (!collider->_registered) return;
    collider->_registered = false;
    std::erase(Get().colliders, collider);
}

void Physics2D::_BreakContacts(BoxCollider2D* collider) {
    // Exits of a box going away: the other side hears it while it still lives, and so does this
    // box's own listener (its object is only being switched off or torn down).
    while (!collider->_contacts.empty()) {
        BoxCollider2D* other = collider->_contacts.back().Get();
        collider->_contacts.pop_back();
        if (other == nullptr) continue;
        Unlink(collider, other);
        if (other->IsAlive()) other->OnTriggerExit.Raise(collider);
        collider->OnTriggerExit.Raise(other);
    }
}

void Physics2D::Step() {
    State& state = Get();
    ListenerRan();
    std::vector<BoxCollider2D*>& live = state.live;
    live.clear();
    for (BoxCollider2D* c : state.colliders)
        if (Usable(c)) live.push_back(c);

    // Ended contacts first, so an object that leaves one box and enters another in the same frame
    // reports the exit before the enter.
    std::vector<Ref<BoxCollider2D>>& contacts = state.contacts;
    for (BoxCollider2D* c : live) {
        if (c->_contacts.empty() || !Usable(c)) continue;
        contacts.assign(c->_contacts.begin(), c->_contacts.end());
        for (const Ref<BoxCollider2D>& ref : contacts) {
            BoxCollider2D* other = ref.Get();
            if (other == nullptr) {
                std::erase_if(c->_contacts, [](const Ref<BoxCollider2D>& r) { return !r; });
                continue;
            }
            if (Usable(other) && Touches(c, other)) continue;
            if (!c->IsTouching(other)) continue;  // already ended by an earlier listener
            Unlink(c, other);
            c->OnTriggerExit.Raise(other);
            if (other->IsAlive()) other->OnTriggerExit.Raise(c);
            ListenerRan();
        }
    }

    // New contacts: a sweep over x keeps the pair tests to boxes whose x ranges meet. The spans
    // are sorted as (min x, place) pairs: the same comparisons as a sort of the boxes themselves,
    // so boxes with equal min x end in the same order.
    std::vector<Span>& spans = state.spans;
    spans.clear();
    std::size_t kept = 0;
    for (BoxCollider2D* c : live) {
        if (!Usable(c)) continue;
        LookUpBounds(c);
        live[kept] = c;
        spans.push_back(Span{c->_min.x, static_cast<std::uint32_t>(kept)});
        ++kept;
    }
    live.resize(kept);
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.minX < b.minX; });
    std::vector<std::pair<float, BoxCollider2D*>>& sorted = state.sorted;
    std::vector<float>& maxXs = state.maxXs;
    sorted.clear();
    maxXs.clear();
    for (const Span& span : spans) {
        BoxCollider2D* box = live[span.box];
        sorted.emplace_back(span.minX, box);
        maxXs.push_back(box->_max.x);
    }
    // The sweep runs per pair of layers that may touch, so that a crowd of boxes on a layer that
    // ignores itself (the units) costs nothing among itself; the pairs then go in the order of one
    // sweep over all boxes (earlier box first).
    std::array<std::vector<std::size_t>, 32>& byLayer = state.byLayer;
    for (std::vector<std::size_t>& layer : byLayer)
        layer.clear();
    for (std::size_t i = 0; i < sorted.size(); ++i)
        byLayer[static_cast<std::size_t>(LayerIndex(sorted[i].second->GetGameObject()->layer))].push_back(i);
    std::vector<std::pair<std::size_t, std::size_t>>& pairs = state.pairs;
    pairs.clear();
    for (int la = 0; la < 32; ++la) {
        const std::vector<std::size_t>& a = byLayer[static_cast<std::size_t>(la)];
        if (a.empty()) continue;
        for (int lb = la; lb < 32; ++lb) {
            const std::vector<std::size_t>& b = byLayer[static_cast<std::size_t>(lb)];
            if (b.empty() || (Get().ignoreMasks[static_cast<std::size_t>(la)] & (1u << lb)) != 0) continue;
            for (std::size_t i : a) {
                // Every box of b that starts after box i and before it ends (a and b are in sweep
                // order, so the ones starting later follow i's place).
                auto from = std::upper_bound(b.begin(), b.end(), i);
                for (auto it = from; it != b.end() && sorted[*it].first <= maxXs[i]; ++it)
                    pairs.emplace_back(i, *it);
            }
            // The boxes of b earlier in the sweep than a box of a, from their side.
            if (la == lb) continue;
            for (std::size_t j : b) {
                auto from = std::upper_bound(a.begin(), a.end(), j);
                for (auto it = from; it != a.end() && sorted[*it].first <= maxXs[j]; ++it)
                    pairs.emplace_back(j, *it);
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    std::vector<std::pair<BoxCollider2D*, BoxCollider2D*>>& starts = state.starts;
    starts.clear();
    for (auto [i, j] : pairs) {
        BoxCollider2D* a = sorted[i].second;
        BoxCollider2D* b = sorted[j].second;
        if (Touches(a, b) && !a->IsTouching(b)) starts.emplace_back(a, b);
    }
    for (auto [a, b] : starts) {
        // A listener of an earlier enter may have switched either box off.
        if (!Usable(a) || !Usable(b) || a->IsTouching(b)) continue;
        a->_contacts.emplace_back(b);
        b->_contacts.emplace_back(a);
        a->OnTriggerEnter.Raise(b);
        if (Usable(b) && a->IsTouching(b)) b->OnTriggerEnter.Raise(a);
        ListenerRan();
    }
}

}  // namespace engine
