/*
 * Plays the user's side of a running battle without a person at the controls. A seed fixes a plan
 * of reserves, waits and item weights; after that, each timed look at the battle refreshes the
 * cooldowns and then tries masks, boosters, support drops, squads and trench releases, in that
 * order. Decisions read the live SceneController and are carried out by the tap helpers, which
 * press the HUD's buttons when it is open and otherwise call the battle manager directly.
 * Cooldowns are tracked here as well, since a headless run has no buttons to hold them. The
 * weighted picks share one random state, so their order matters for repeating a run.
 */
#include "app/BattleCommander.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleData.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "data/ItemIds.h"
#include "data/Items.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"
#include "ui/windows/GameOverlayWindowCtrl.h"
#include "ui/windows/HudWidgets.h"
#include "ui/windows/ItemButtonCtrl.h"
#include "ui/windows/TrenchActionButtonCtrl.h"

namespace {

constexpr int kMask = static_cast<int>(Data::SceneItemIDs::MASK);
constexpr int kReinforcement = 649;
constexpr int kArtillerySupport = 650;
constexpr int kMedicKit = 651;

// Where a HUD is open the commander presses its buttons (their own handlers, with their cooldowns
// and locks), as a player would; headless it makes the calls those handlers make.
GameOverlayWindowCtrl* OpenHud() {
    // Null means no HUD is open, and callers take that as the signal to use the headless path.
    return GameOverlayWindowCtrl::instance;
}

// The unit button's tap; false when the HUD's button does not take it (missing, inactive, cooling
// down or locked).
bool PressUnitButton(GameOverlayWindowCtrl& hud, int itemId) {
    ItemButtonCtrl* button = hud.GetItemButton(itemId);
    if (button == nullptr || !button->isActive || button->IsProgressStarted() || button->IsLocked())
        return false;
    // True from here means the button was pressed, not that a unit appeared; DragAndDrop checks
    // the outcome for itself.
    button->OnClickThis();
    return true;
}

// The battle manager's HUD calls arrive with the later battle work; each is used once it exists.
template <class S>
concept HasTapUnitButton = requires(S& s) {
    // Tests only that the one-argument call compiles; nothing runs. A DropBunchUnit that insists
    // on more arguments fails the test, which sends TapUnitButton to its three-argument call.
    s.DropBunchUnit(0);
};
template <class S>
concept HasDropUnit = requires(S& s) {
    s.DropUnit(0);
};
template <class S>
concept HasDropBoosterPacks = requires(S& s) {
    s.DropBoosterPacks(0);
};
// A second form of the booster call, whose extra argument can be built from empty braces.
// TapBooster prefers the one-argument form when both compile.
template <class S>
concept HasDropBoosterPacksWithCallback = requires(S& s) {
    s.DropBoosterPacks(0, {});
};
template <class S>
concept HasDragCalls = requires(S& s, engine::Vector3 p) {
    s.OnUpdateDragAndDrop(p);
    s.OnStopDragAndDrop(p);
};

// A unit button tap of the HUD.
template <class S>
bool TapUnitButton(S& s, int itemId) {
    // With a HUD open its answer is final: a refused press does not fall through to the direct
    // call, which would bypass the button's cooldown and lock.
    if (GameOverlayWindowCtrl* hud = OpenHud()) return PressUnitButton(*hud, itemId);
    if constexpr (HasTapUnitButton<S>) {
        s.DropBunchUnit(itemId);
    } else {
        // What the tap does apart from the HUD's own cooldowns, which the commander keeps.
        s.ReadyDragAndDropUnit(-1);
        s.DropBunchUnit(itemId, std::string(), false);
    }
    return true;
}

// The mask button: the same tap as a unit button for unit 68.
template <class S>
bool TapMaskButton(S& s) {
    if (GameOverlayWindowCtrl* hud = OpenHud()) {
        if (hud->buttonMask == nullptr || !hud->buttonMask->ActiveInHierarchy()) return false;
        // The click's outcome is not known here, so true means only that it was sent; _Masks looks
        // at the activation flag afterwards.
        hud->OnClickSpecialItemButton(kMask);
        return true;
    }
    if constexpr (HasTapUnitButton<S>) {
        s.DropBunchUnit(kMask);
        return true;
    } else if constexpr (HasDropUnit<S>) {
        s.DropUnit(kMask);
        return true;
    } else {
        return false;
    }
}

template <class S>
bool TapBooster(S& s, int itemId) {
    if (GameOverlayWindowCtrl* hud = OpenHud()) {
        for (BoosterPackItemCtrl* item : hud->BoosterPackItems)
            if (item->GetItemId() == itemId && !item->IsBoosterPackActive() && !item->IsProgressStarted()) {
                // The click reports nothing back, so success is read from the stock: going from 3
                // to 2 means the booster was used, while an unchanged 3 means it was refused.
                const int before = Utils::GetBoosterCount(itemId);
                item->OnClickThis();
                return Utils::GetBoosterCount(itemId) < before;
            }
        return false;
    }
    if constexpr (HasDropBoosterPacks<S>) {
        return s.DropBoosterPacks(itemId);
    } else if constexpr (HasDropBoosterPacksWithCallback<S>) {
        return s.DropBoosterPacks(itemId, {});
    } else {
        return false;
    }
}

// Settled at compile time from the direct calls alone. _Boosters asks this first, so without
// either form no booster is tapped, even with a HUD open.
template <class S>
constexpr bool CanTapBooster() {
    return HasDropBoosterPacks<S> || HasDropBoosterPacksWithCallback<S>;
}

// Arms the unit, drags it to `point` and lets go there. True when a unit was placed.
template <class S>
bool DragAndDrop(S& s, int itemId, engine::Vector3 point) {
    if constexpr (HasDragCalls<S>) {
        // The button arms the unit; the drag over the field is the camera's, which hands its
        // points to the battle manager.
        if (GameOverlayWindowCtrl* hud = OpenHud()) {
            // An already armed unit is not pressed again; the press is needed only when another
            // unit, or none, is armed.
            if (s.GetReadyDropUnit() != itemId && !PressUnitButton(*hud, itemId)) return false;
        } else {
            s.ReadyDragAndDropUnit(itemId);
        }
        // Arming can be refused on either path, and dragging on regardless could drop whatever
        // unit was armed before.
        if (s.GetReadyDropUnit() != itemId) return false;
        // Remembered before the drag because the drag calls' results are not used: a placement is
        // recognised by lastDroppedUnit becoming a different, non-null object.
        const auto* before = s.Drops().lastDroppedUnit.Get();
        s.OnUpdateDragAndDrop(point);
        s.OnStopDragAndDrop(point);
        const auto* after = s.Drops().lastDroppedUnit.Get();
        return after != nullptr && after != before;
    } else {
        (void)s;
        (void)itemId;
        (void)point;
        return false;
    }
}

// Advances the caller's state by a fixed odd step, then scrambles a copy of it. The state is taken
// by reference, so successive calls give successive numbers and equal starting states give equal
// sequences.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 24 bits, as many as a float holds exactly, so the result is at least 0 and
// strictly below 1. Keeping more bits could round up to 1 and break the ranges in DrawPlan.
float UnitFloat(std::uint64_t bits) {
    return static_cast<float>(bits >> 40) / static_cast<float>(1ull << 24);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

float PointX(const engine::GameObject* object, float fallback) {
    return object != nullptr ? object->transform.Position().x : fallback;
}

}  // namespace

// The same seed gives the same plan. Each field takes the next number in turn, so adding or moving
// a draw changes every field after it for existing seeds.
BattleCommander::Plan BattleCommander::DrawPlan(std::uint64_t seed) {
    std::uint64_t state = seed ^ 0x6D75646672F17Eull;
    Plan plan;
    // Truncation makes this a whole number from 0 to 40: a roll of 0.5 gives 20.4995, hence 20.
    // The factor stays below 41 so that 41 cannot come up.
    plan.courageReserve = static_cast<int>(UnitFloat(SplitMix(state)) * 40.999f);
    // Gives 3 to 8 units: a roll of 0.5 adds 2 (2.9995 truncated), making 5.
    plan.releaseSize = 3 + static_cast<int>(UnitFloat(SplitMix(state)) * 5.999f);
    plan.releaseWait = Lerp(4.0f, 10.0f, UnitFloat(SplitMix(state)));
    plan.boosterStart = Lerp(15.0f, 45.0f, UnitFloat(SplitMix(state)));
    plan.boosterGap = Lerp(20.0f, 40.0f, UnitFloat(SplitMix(state)));
    plan.lookPeriod = Lerp(0.2f, 0.4f, UnitFloat(SplitMix(state)));
    plan.weightSeed = SplitMix(state);
    return plan;
}

// Derived from the plan's seed and the item id alone, through a local state. An item therefore
// keeps one weight between 0.5 and 1.5 for the whole plan, and asking for it does not disturb the
// commander's random sequence.
float BattleCommander::Weight(const Plan& plan, int itemId) {
    std::uint64_t state = plan.weightSeed ^ (static_cast<std::uint64_t>(itemId) * 0x100000001B3ull);
    return Lerp(0.5f, 1.5f, UnitFloat(SplitMix(state)));
}

std::vector<std::string> BattleCommander::AvailableHudCalls() {
    std::vector<std::string> out;
    if (HasTapUnitButton<SceneController>) out.push_back("DropBunchUnit(itemId)");
    if (HasDropUnit<SceneController>) out.push_back("DropUnit");
    if (HasDragCalls<SceneController>) out.push_back("OnUpdateDragAndDrop/OnStopDragAndDrop");
    if (CanTapBooster<SceneController>()) out.push_back("DropBoosterPacks");
    // The last two entries have no concept behind them and are listed unconditionally, so
    // MissingHudCalls does not mention them either.
    out.push_back("ReadyDragAndDropUnit");
    out.push_back("OpenTrench");
    return out;
}

std::vector<std::string> BattleCommander::MissingHudCalls() {
    std::vector<std::string> out;
    if (!HasTapUnitButton<SceneController>) out.push_back("DropBunchUnit(itemId)");
    if (!HasDropUnit<SceneController>) out.push_back("DropUnit");
    if (!HasDragCalls<SceneController>) out.push_back("OnUpdateDragAndDrop/OnStopDragAndDrop");
    if (!CanTapBooster<SceneController>()) out.push_back("DropBoosterPacks");
    return out;
}

// The plan comes from an altered copy of the seed, while the running state starts from the seed
// itself, so drawing the plan uses up none of the later picks.
BattleCommander::BattleCommander(std::uint64_t seed) : _plan(DrawPlan(seed)), _state(seed) {}

float BattleCommander::_NextFloat() {
    return UnitFloat(SplitMix(_state));
}

void BattleCommander::_Say(const std::string& line) {
    if (onAction) onAction(line);
}

void BattleCommander::_BuildBar() {
    // The HUD's bar: the ground roster's units that are in the deck, then the air roster's.
    _barBuilt = true;
    // The list is filled only here. Later code can hold Button pointers during a look because
    // nothing adds or removes entries then.
    _buttons.clear();
    SceneController* s = SceneController::instance;
    const std::vector<int>& deck = s->selectedTroops;
    for (int list : {Data::Ids::GROUND_ROSTER, Data::Ids::AIR_ROSTER}) {
        for (int id : BattleData::GetMarketItems(list)) {
            if (std::find(deck.begin(), deck.end(), id) == deck.end()) continue;
            const Data::SceneItemData* record = BattleData::GetSceneItem(id);
            // An id without a record is skipped here, which is why the rest of the class follows
            // button.record without a null check.
            if (record == nullptr || Utils::IsItemLocked(id)) continue;
            Button button;
            button.itemId = id;
            button.record = record;
            button.dragAndDrop = record->dragAndDrop;
            _buttons.push_back(button);
        }
    }
    // A drag-and-drop button starts its cooldown when the bar is built.
    for (Button& button : _buttons)
        if (button.dragAndDrop) _StartCooldown(button, _startTime);
}

BattleCommander::Button* BattleCommander::_FindButton(int itemId) {
    for (Button& button : _buttons)
        if (button.itemId == itemId) return &button;
    return nullptr;
}

void BattleCommander::_StartCooldown(Button& button, double now) {
    // A unit with no preparation time never enters cooldown and stays ready.
    button.coolingDown = button.record->prepareTimeNew > 0.0f;
    button.cooldownStart = now;
    button.cooldownDuration = button.record->prepareTimeNew;
}

void BattleCommander::_RefreshCooldowns(double now) {
    const bool faster = SceneController::instance->Boosters().isTimeFillerBoosterActive;
    for (Button& button : _buttons) {
        if (!button.coolingDown) continue;
        // The booster halves the whole duration, counted from the original start. A 10 second
        // cooldown begun at 100 ends at 110, or at 105 with the booster; if the booster comes on
        // at 107, it ends at the next look. Once cleared, the flag stays cleared even if the
        // booster runs out.
        const double d = faster ? button.cooldownDuration / 2.0 : button.cooldownDuration;
        if (d <= 0.0 || (now - button.cooldownStart) / d >= 1.0) button.coolingDown = false;
    }
}

bool BattleCommander::_Ready(const Button& button) const {
    return !button.coolingDown;
}

int BattleCommander::_DrawWeighted(const std::vector<int>& ids) {
    if (ids.empty()) return -1;
    float total = 0.0f;
    for (int id : ids)
        total += Weight(_plan, id);
    float pick = _NextFloat() * total;
    for (int id : ids) {
        pick -= Weight(_plan, id);
        if (pick <= 0.0f) return id;
    }
    // Reached only if float rounding leaves a small remainder after the last subtraction.
    return ids.back();
}

void BattleCommander::Update() {
    SceneController* s = SceneController::instance;
    if (s == nullptr || !s->warStarted || s->War().warEnded || s->stage == nullptr) return;
    const double now = engine::Time::time;
    if (!_barBuilt) {
        // Must be set before the bar is built, because _BuildBar starts the drag-and-drop
        // cooldowns from it.
        _startTime = now;
        _nextLook = now;
        _BuildBar();
    }
    if (now < _nextLook) return;
    // Counted from now, not from the missed deadline, so a long frame is followed by one look and
    // not a burst of them.
    _nextLook = now + _plan.lookPeriod;
    // Comes before the decisions, which read the coolingDown flags without checking the time
    // themselves. Among the steps below, an earlier one has first claim on any points they share.
    _RefreshCooldowns(now);
    _Masks();
    _Boosters(now);
    _Support(now);
    _Squads(now);
    _Trenches(now);
}

void BattleCommander::_Masks() {
    SceneController* s = SceneController::instance;
    if (!s->isGasAttackEnemy || s->Drops().isMaskActivatedUser) return;
    const Data::SceneItemData* mask = BattleData::GetSceneItem(kMask);
    if (mask == nullptr || !s->IsCostAvailable(mask->cost.costType, mask->cost.cost)) return;
    if (!TapMaskButton(*s)) return;
    // The tap may have been refused, so masks are counted only once the battle reports them
    // active.
    if (s->Drops().isMaskActivatedUser) {
        ++_counts.masks;
        _Say("masks on");
    }
}

void BattleCommander::_Squads(double now) {
    SceneController* s = SceneController::instance;
    std::vector<int> ground;
    for (const Button& button : _buttons)
        if (!button.dragAndDrop && button.record->cost.costType == Data::Ids::COURAGE)
            ground.push_back(button.itemId);
    if (ground.empty()) return;
    const Data::ResourceItemData* courage =
        Items::instance != nullptr ? Items::instance->GetResourceItem(Data::Ids::COURAGE) : nullptr;
    // Without the resource table the cap is 0, so every unit with a positive cost is filtered out
    // below and no squad is bought.
    const int cap = courage != nullptr ? courage->max : 0;
    // A unit that costs more than courage can ever hold is never drawn.
    std::erase_if(ground, [&](int id) { return _FindButton(id)->record->cost.cost > cap; });
    if (ground.empty()) return;
    // The choice is kept between looks, so the commander saves up for the drawn unit instead of
    // buying whatever is affordable first. It is redrawn only when there is none or it is no
    // longer eligible.
    if (_nextSquad < 0 || std::find(ground.begin(), ground.end(), _nextSquad) == ground.end())
        _nextSquad = _DrawWeighted(ground);
    Button* button = _FindButton(_nextSquad);
    if (!_Ready(*button)) return;
    const int have = s->GetCurrentCouragePoints();
    const int cost = button->record->cost.cost;
    // Waits until the reserve would survive the purchase, unless courage is already full. With a
    // cap of 100 and a reserve of 30, a unit costing 60 waits for 90; one costing 80 would need
    // 110, which can't be reached, so it is bought at 100.
    if (have < cost + _plan.courageReserve && have < cap) return;
    if (!s->IsCostAvailable(button->record->cost.costType, cost)) return;
    if (!TapUnitButton(*s, button->itemId)) return;
    ++_counts.squads;
    _Say("squad " + button->record->name);
    // The tap starts the cooldown of every button that is not drag-and-drop.
    for (Button& other : _buttons)
        if (!other.dragAndDrop) _StartCooldown(other, now);
    _nextSquad = _DrawWeighted(ground);
}

void BattleCommander::_Support(double now) {
    SceneController* s = SceneController::instance;
    std::vector<int> ready;
    for (const Button& button : _buttons)
        if (button.dragAndDrop && _Ready(button) &&
            s->IsCostAvailable(button.record->cost.costType, button.record->cost.cost))
            ready.push_back(button.itemId);
    if (ready.empty()) return;
    const WaypointsHelperCtrl* path = s->stage->WaypointsHelper;
    if (path == nullptr) return;
    const float start = PointX(path->StartPoint, 0.0f);
    // Without an end point the path has zero length, so only an enemy front short of the start
    // counts as on the field.
    const float end = PointX(path->EndPoint, start);
    const float enemyFront = s->GetFrontUnitPosition(true);
    const bool enemyOnField = enemyFront < end;
    const float ground =
        s->stage->GroundLevel != nullptr ? s->stage->GroundLevel->transform.Position().y : 0.0f;

    // One item is tried per look. If it turns out to be a strike with no enemy on the field, the
    // look ends there and a later look draws again.
    const int id = _DrawWeighted(ready);
    Button* button = _FindButton(id);
    // Items with at most 1 health point are aimed at the enemy's front; sturdier ones are placed
    // near our own.
    const bool strike = button->record->healthPoints <= 1;
    float x = 0.0f;
    if (strike) {
        if (!enemyOnField) return;
        x = enemyFront;
    } else {
        x = std::max(start + 1.0f, s->GetFrontUnitPosition(false) + 1.0f);
        // Applied last, so staying short of the enemy outranks being ahead of our front. With our
        // front at 6 and the enemy's at 6.8, the spot moves from 7 back to 6.3.
        x = std::min(x, enemyFront - 0.5f);
    }
    if (DragAndDrop(*s, id, engine::Vector3{x, ground, 0.0f})) {
        ++_counts.supports;
        _Say("support " + button->record->name);
        // Only a confirmed placement starts the cooldown; a failed drop leaves the item ready for
        // the next look.
        _StartCooldown(*button, now);
    }
}

void BattleCommander::_Boosters(double now) {
    if (!CanTapBooster<SceneController>()) return;
    if (now - _startTime < _plan.boosterStart || now - _lastBooster < _plan.boosterGap) return;
    SceneController* s = SceneController::instance;
    const WaypointsHelperCtrl* path = s->stage->WaypointsHelper;
    if (path == nullptr || Items::instance == nullptr) return;
    const float start = PointX(path->StartPoint, 0.0f);
    const float end = PointX(path->EndPoint, start);
    // On a path from 0 to 40, this holds once the enemy's front is below 20.
    const bool enemyInOurHalf = s->GetFrontUnitPosition(true) < start + (end - start) * 0.5f;
    int ours = 0;
    for (const SceneItemBaseCtrl* unit : s->userUnitsPooler.pooledItems)
        if (unit->IsLive()) ++ours;
    const int rank = Utils::GetCurrentRank();
    for (int id : BattleData::GetMarketItems(Data::Ids::BATTLE_BOOSTERS)) {
        const Data::BoosterPackItemData* pack = Items::instance->GetBoosterPackItem(id);
        if (pack == nullptr || rank < pack->unlockRank || Utils::GetBoosterCount(id) <= 0) continue;
        // The general rule is four live units of ours; the two checks below replace it for
        // particular boosters.
        bool wanted = ours >= 4;
        if (id == kReinforcement || id == kArtillerySupport) wanted = enemyInOurHalf;
        if (id == kMedicKit) wanted = ours >= 6;
        if (!wanted) continue;
        if (TapBooster(*s, id)) {
            ++_counts.boosters;
            _lastBooster = now;
            _Say("booster " + pack->name);
        }
        // At most one booster is tried per look, in market order, whether or not the tap worked.
        // Only a success restarts the gap between boosters.
        return;
    }
}

void BattleCommander::_Trenches(double now) {
    SceneController* s = SceneController::instance;
    std::map<int, int> held;
    for (const SceneItemBaseCtrl* unit : s->userUnitsPooler.pooledItems)
        if (unit->IsLive() && unit->isInTrench && unit->itemData != nullptr && unit->itemData->runAndHit)
            ++held[unit->currentTrenchIndex];
    // Forgets trenches that no longer hold such units, so a trench that fills again later starts a
    // fresh wait.
    for (auto it = _holdingSince.begin(); it != _holdingSince.end();)
        it = held.count(it->first) != 0 ? std::next(it) : _holdingSince.erase(it);
    for (const auto& [trench, count] : held) {
        // try_emplace keeps an existing time, so this is the look at which the trench was first
        // seen held, not the latest one.
        const double since = _holdingSince.try_emplace(trench, now).first->second;
        // Either enough units or enough waiting releases a trench. With a size of 5 and a wait of
        // 6 seconds, five units go at once, while three first seen at 100 go at the first look
        // from 106 on.
        if (count < _plan.releaseSize && now - since < _plan.releaseWait) continue;
        if (GameOverlayWindowCtrl* hud = OpenHud()) {
            TrenchActionButtonCtrl* button = hud->GetTrenchActionButton(trench);
            if (button == nullptr) continue;
            button->OnClickMoveAllButton();
        } else {
            s->OpenTrench(trench);
        }
        // Restarts the wait, so units still in the trench at the next look are not released again
        // merely because the old time had run out.
        _holdingSince.erase(trench);
        ++_counts.releases;
        // Trench indexes count from zero, so index 0 is reported as trench 1.
        _Say("release trench " + std::to_string(trench + 1) + " (" + std::to_string(count) + " units)");
    }
}
