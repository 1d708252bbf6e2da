/*
 * Runs the opening of one or more crates, from the tap to the icons that fly off to the resource
 * counters. Init puts a crate on show, OnClickCrate starts _StartCollect, and that rolls and
 * credits the contents before any animation, lays the items out on an arc, opens them one by one
 * and then either calls Init for the next crate or closes. Each opened item launches
 * CollectItemCtrl icons, which are decoration and change no counts. The waits use real time.
 * _options.count and _unopened together say how many crates are still owed, and OnDestroy settles
 * them.
 */
#include "ui/windows/CrateOpenWindowCtrl.h"

#include <algorithm>
#include <cmath>

#include "data/CrateItemData.h"
#include "data/Items.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "presentation/SoundController.h"
#include "progress/UtilsScene.h"
#include "ui/UIFind.h"
#include "ui/WindowController.h"
#include "ui/windows/CollectRewardsWindowCtrl.h"
#include "ui/windows/RewardItemView.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// The half circle of revealed items, in canvas units: wide enough that six items stand apart.
constexpr float kRevealRadius = 200.0f;

void Sound(const char* name, float volume) {
    if (SoundController::instance != nullptr) SoundController::instance->PlaySoundEffect(name, false, volume);
}

// Works in canvas space, so two transforms with different parents or anchors can be compared.
engine::Vector2 Centre(const engine::RectTransform* rt) {
    const engine::Rect r = rt->CanvasRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace

// ---- CollectItemCtrl ----

void CollectItemCtrl::SetData(int id) {
    itemId = id;
    RewardItemView::SetIcon(UIFind::Child(GetGameObject(), "Image"), id);
    StartCoroutine(_GoToTarget());
}

engine::Routine CollectItemCtrl::_GoToTarget() {
    // The random wait makes icons launched together set off at different moments.
    co_await Utils::WaitForRealTime(engine::Random::Range(0.5f, 1.0f));
    WindowController* wc = WindowController::instance;
    engine::GameObject* to = nullptr;
    // Coins (148) and fuel (257) fly to their own panels, and other items to the back button.
    if (wc != nullptr)
        to = itemId == 148 ? wc->CoinResourcePanel : itemId == 257 ? wc->FuelResourcePanel : wc->BackButton;
    target = to != nullptr ? to->GetComponent<engine::RectTransform>() : nullptr;
    // Set even when no target was found; Update then destroys the icon instead of leaving it
    // hanging on the screen.
    _aimed = true;
}

void CollectItemCtrl::Update() {
    if (!_aimed) return;
    auto* rt = GetComponent<engine::RectTransform>();
    engine::RectTransform* goal = target.Get();
    if (rt == nullptr || goal == nullptr) {
        engine::Destroy(GetGameObject());
        return;
    }
    // Scene units of 100 canvas units; real time, so the icons fly while the game is paused.
    const float dt = engine::Time::unscaledDeltaTime;
    const engine::Vector2 from = Centre(rt), to = Centre(goal);
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Capped at the remaining distance so the icon cannot overshoot. At the starting speed of 5
    // and a frame of 0.02 s the step is 5 * 100 * 0.02 = 10 canvas units, and the speed then grows
    // to 5.6.
    const float step = std::min(distance, speed * 100.0f * dt);
    if (distance > 0.0f)
        rt->anchoredPosition = {rt->anchoredPosition.x + dx / distance * step,
                                rt->anchoredPosition.y + dy / distance * step};
    speed += 30.0f * dt;
    // Within 0.1 canvas units of the goal counts as arrived.
    if (distance - step < 0.001f * 100.0f) engine::Destroy(GetGameObject());
}

// ---- CrateCollectItemCtrl ----

void CrateCollectItemCtrl::SetData(int id, int n) {
    itemId = id;
    count = n;
}

void CrateCollectItemCtrl::Open() {
    GetGameObject()->SetActive(true);
    RewardItemView::SetIcon(UIFind::Child(GetGameObject(), "ItemImage"), itemId);
    UIFind::SetText(GetGameObject(), "CountText", "+" + std::to_string(count));
    StartCoroutine(_CollectSoon());
}

engine::Routine CrateCollectItemCtrl::_CollectSoon() {
    co_await Utils::WaitForRealTime(0.6f);
    Collect();
}

// Reached from the item's own handler or from the delay in _CollectSoon, whichever is first; the
// flag makes the later call do nothing.
void CrateCollectItemCtrl::Collect() {
    if (collected) return;
    collected = true;
    StartCoroutine(_Collect());
}

engine::Routine CrateCollectItemCtrl::_Collect() {
    // Flying icons live in the window, so they stay above the revealed items.
    engine::GameObject* host =
        GetGameObject()->Parent() != nullptr ? GetGameObject()->Parent() : GetGameObject();
    const auto* own = GetComponent<engine::RectTransform>();
    // One icon per three units, rounded down: a count of 10 launches 3 icons, and a count of 2
    // launches none.
    for (int i = 0; i < count / 3; ++i) {
        engine::GameObject* o = engine::UITemplate::Load("CollectItem", host).root;
        if (o == nullptr) break;
        auto* rt = o->GetComponent<engine::RectTransform>();
        if (rt != nullptr && own != nullptr) {
            // The icon normally shares this item's parent, so the same anchored position puts it
            // over the item.
            rt->anchoredPosition = own->anchoredPosition;
            rt->rotation = static_cast<float>(engine::Random::Range(0, 360));
        }
        o->AddComponent<CollectItemCtrl>()->SetData(itemId);
        ++_launched;
        co_await Utils::WaitForRealTime(0.01f);
    }
}

engine::UIBindings CrateCollectItemCtrl::Bindings(CrateCollectItemCtrl* self) {
    engine::UIBindings b;
    b.handlers["Collect"] = [self] { self->Collect(); };
    b.refs = {"ItemImage", "CountText"};
    return b;
}

// ---- CrateOpenWindowCtrl ----

void CrateOpenWindowCtrl::Awake() {
    instance = this;
    // A disabled crate keeps its full colour: it is opening, not unavailable.
    if (auto* button = UIFind::Get<engine::Button>(GetGameObject(), "CrateButton"))
        button->disabledColor = engine::Color::White();
}

// Example for three crates: after Init the count is 2 and _unopened is true, so closing rolls 3.
// After the first tap _unopened is false, so closing rolls 2.
void CrateOpenWindowCtrl::OnDestroy() {
    // Crates paid for and not yet opened are rolled and credited, so closing early loses nothing.
    int left = _options.count + (_unopened ? 1 : 0);
    // Both are reset before the loop, leaving nothing owed once the crates have been rolled.
    _unopened = false;
    _options.count = 0;
    for (; left > 0; --left)
        RollAndCredit(_options.crateId);
    if (instance == this) instance = nullptr;
}

void CrateOpenWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    if (const auto* o = OptionsAs<CrateOpenWindowOptions>()) _options = *o;
    if (_options.count < 1) {
        engine::Log::Warning("Crate window: " + std::to_string(_options.count) +
                             " crates to open; showing one");
        _options.count = 1;
    }
    Init();
}

// Puts the next crate on show; runs from SetOptions and again from _StartCollect while crates
// remain.
void CrateOpenWindowCtrl::Init() {
    const Items* items = Items::instance;
    const Data::CrateItemData* crate = items != nullptr ? items->GetCrateItem(_options.crateId) : nullptr;
    engine::GameObject* root = GetGameObject();
    if (crate == nullptr) {
        engine::Log::Error("Crate window: no crate record " + std::to_string(_options.crateId) + "; closing");
        // Without a record there is nothing to roll, so the count is dropped before the window
        // closes.
        _options.count = 0;
        Close();
        return;
    }
    if (auto* image = UIFind::Get<engine::Image>(root, "CrateButton")) {
        if (const engine::Sprite* s = engine::UISprites::Find(crate->spriteName)) {
            image->sprite = *s;
            image->color = engine::Color::White();
        }
    }
    if (auto* button = UIFind::Get<engine::Button>(root, "CrateButton")) button->interactable = true;
    UIFind::Show(root, "Glow", true);
    UIFind::Show(root, "TapText", true);
    // The crate on show leaves the count and is tracked by _unopened instead, so it is never
    // counted twice.
    --_options.count;
    _unopened = true;
}

void CrateOpenWindowCtrl::OnClickCrate() {
    // A tap while no crate is waiting, such as during the reveal, is ignored. Init makes the
    // button usable again.
    if (!_unopened) return;
    if (auto* button = UIFind::Get<engine::Button>(GetGameObject(), "CrateButton"))
        button->interactable = false;
    StartCoroutine(_StartCollect());
    Sound("crate_reward", 1.0f);
}

// Spreads the items evenly from 0 to 180 degrees: three stand at 0, 90 and 180. Six are 36 degrees
// apart, about 124 canvas units at the radius used here. One entry is handled apart because the
// division would be by zero; no entries give an empty list.
std::vector<float> CrateOpenWindowCtrl::LayoutAngles(std::size_t entries) {
    std::vector<float> angles;
    // A single item stands straight above the crate.
    if (entries == 1) return {90.0f};
    for (std::size_t i = 0; i < entries; ++i)
        angles.push_back(180.0f * static_cast<float>(i) / static_cast<float>(entries - 1));
    return angles;
}

// Angle 0 is to the right of the crate, 90 above and 180 to the left. At radius 200, 90 degrees
// gives the crate's x and its y plus 200.
engine::Vector2 CrateOpenWindowCtrl::GetCrateCollectItemPosition(float angle, float radius) const {
    const auto* crate = UIFind::Get<engine::RectTransform>(GetGameObject(), "CrateButton");
    const engine::Vector2 c = crate != nullptr ? crate->anchoredPosition : engine::Vector2{0, 0};
    const float a = angle * kPi / 180.0f;
    return {c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
}

void CrateOpenWindowCtrl::ChangeCrateImageToOpen() {
    if (auto* image = UIFind::Get<engine::Image>(GetGameObject(), "CrateButton"))
        if (const engine::Sprite* s = engine::UISprites::Find("crate_open")) image->sprite = *s;
}

// Used by both the tap and OnDestroy, so a crate is credited the same way whether or not it was
// shown. An unknown crate gives an empty map.
Data::OrderedIntMap CrateOpenWindowCtrl::RollAndCredit(int crateId) {
    const Items* items = Items::instance;
    const Data::CrateItemData* crate = items != nullptr ? items->GetCrateItem(crateId) : nullptr;
    if (crate == nullptr) return {};
    Data::OrderedIntMap rolled = crate->GenerateRewards();
    for (const auto& [id, n] : rolled)
        if (!CollectRewardsWindowCtrl::Credit(id, n))
            engine::Log::Warning("Crate " + std::to_string(crateId) + ": item " + std::to_string(id) +
                                 " has no stored count; not credited");
    return rolled;
}

// Holds the whole show for one crate. The order matters: _unopened is cleared together with the
// roll, before the first wait, so OnDestroy does not roll this crate again.
engine::Routine CrateOpenWindowCtrl::_StartCollect() {
    engine::GameObject* root = GetGameObject();
    UIFind::Show(root, "Glow", false);
    UIFind::Show(root, "TapText", false);
    // Credited before the show, so a window closed early loses nothing.
    _unopened = false;
    const Data::OrderedIntMap rolled = RollAndCredit(_options.crateId);
    ChangeCrateImageToOpen();
    co_await Utils::WaitForRealTime(1.0f);
    Sound("coin_collection", 0.2f);
    const std::vector<float> angles = LayoutAngles(rolled.size());
    std::vector<engine::Ref<CrateCollectItemCtrl>> shown;
    std::size_t i = 0;
    for (const auto& [id, n] : rolled) {
        engine::GameObject* o = engine::UITemplate::Load("CrateCollectItem", root).root;
        auto* item = o != nullptr ? o->GetComponent<CrateCollectItemCtrl>() : nullptr;
        if (item == nullptr) break;
        item->SetData(id, n);
        // The angles were made from the same map, so i matches each item with its own place on the
        // arc.
        if (auto* rt = o->GetComponent<engine::RectTransform>())
            rt->anchoredPosition = GetCrateCollectItemPosition(angles[i], kRevealRadius);
        // Kept hidden until Open, so the items appear one after another.
        o->SetActive(false);
        shown.push_back(item);
        _revealed.push_back(item);
        ++i;
    }
    co_await Utils::WaitForRealTime(1.0f);
    for (auto& ref : shown) {
        // The waits give items time to be destroyed; a Ref that has become null is passed over.
        if (CrateCollectItemCtrl* item = ref.Get()) item->Open();
        co_await Utils::WaitForRealTime(0.25f);
    }
    // Counts the crates after this one, since Init already took this one off.
    if (_options.count > 0) {
        Init();
        co_return;
    }
    co_await Utils::WaitForRealTime(3.0f);
    Close();
}

engine::UIBindings CrateOpenWindowCtrl::Bindings(CrateOpenWindowCtrl* self) {
    engine::UIBindings b;
    b.handlers["OnClickCrate"] = [self] { self->OnClickCrate(); };
    b.refs = {"CrateButton", "Glow"};
    return b;
}
