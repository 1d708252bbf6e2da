/*
 * Fills the troops, booster and truck views, each built around its own copy of the stats
 * component. Bindings connects the widgets and loads that component; a later Init starts a routine
 * that waits briefly and then sets the component to the view's unit type. The two windows get
 * there from SetOptions, the booster view from its first enable. The windows also register
 * themselves in a static instance pointer, which OnDestroy clears.
 */
#include "ui/windows/TroopsWindowCtrl.h"

#include "battle/SceneController.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIController.h"
#include "ui/WindowController.h"
#include "ui/windows/UnitsStatsComponentCtrl.h"
#include "ui/windows/WindowBindings.h"
#include "ui/windows/WindowWidgets.h"

namespace {

// In seconds; each _Init routine waits this long before it touches the stats component.
constexpr float kBuildDelay = 0.1f;

// The stats component is one widget template shared by the troops, booster and truck views.
UnitsStatsComponentCtrl* LoadStats(engine::GameObject* holder) {
    // A missing holder or a template that fails to load gives null, which is why the views check
    // their component before each use.
    if (holder == nullptr) return nullptr;
    engine::UITemplate::Result r = engine::UITemplate::Load("UnitsStatsComponent", holder);
    return r.Ok() ? r.root->GetComponent<UnitsStatsComponentCtrl>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- troops window

void TroopsWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(opts);
    // Without troops options the window counts as a full one, while _selectedItemId and
    // _fromWindow keep their values.
    isMiniWindow = false;
    if (const auto* o = OptionsAs<TroopsWindowOptions>()) {
        _selectedItemId = o->selectedItemId;
        _fromWindow = o->fromWindow;
        isMiniWindow = o->isMiniWindow;
    }
    Init();
}

void TroopsWindowCtrl::Init() {
    // A mini window does not register, so it cannot replace a full window that is already the
    // instance.
    if (!isMiniWindow) instance = this;
    // Without a scene controller the window opens but its stats are not filled.
    if (SceneController::instance != nullptr) StartCoroutine(_Init());
}

engine::Routine TroopsWindowCtrl::_Init() {
    co_await engine::WaitForSeconds(kBuildDelay);
    // The deck tab's contents belong to the deck view; this window only switches to them.
    if (UnitsStatsComponent != nullptr) UnitsStatsComponent->Init(UnitsStatsComponentCtrl::Type::TROOP);
    if (TroopsTab != nullptr) TroopsTab->SetIsOn(true);
    // Called directly, so the contents are switched even if setting the toggle raises no event.
    OnSelectTab();
    // Selection follows the component's Init, which has to set it to troops first. -1 means no
    // unit was asked for.
    if (_selectedItemId != -1 && UnitsStatsComponent != nullptr)
        UnitsStatsComponent->SelectItem(_selectedItemId);
}

void TroopsWindowCtrl::OnSelectTab() {
    // The deck toggle alone decides: off or missing means the troops tab. Exactly one of the two
    // contents is then active.
    selectedTab = DeckTab != nullptr && DeckTab->IsOn() ? Tab::DECK : Tab::TROOPS;
    if (TroopsContents != nullptr) TroopsContents->SetActive(selectedTab == Tab::TROOPS);
    if (DeckContents != nullptr) DeckContents->SetActive(selectedTab == Tab::DECK);
}

void TroopsWindowCtrl::OnClickBackButton() {
    // A window opened from the missions window closes itself and shows the main menu. The return
    // keeps the base handler from running as well.
    if (_fromWindow == "missions_window") {
        Close();
        // The missions window is opened by its own view once it exists.
        if (UIController::instance != nullptr) UIController::instance->ShowMainMenuWindow();
        return;
    }
    ClosableWindowCtrl::OnClickBackButton();
}

void TroopsWindowCtrl::CloseUpgradeTroops() {
    // Takes the shared back route through the window controller instead of closing this window
    // directly.
    if (WindowController::instance != nullptr) WindowController::instance->OnClickBackButton();
}

// Runs whenever the window is hidden, not just when it is destroyed, so the coin panel comes back
// in both cases.
void TroopsWindowCtrl::OnDisable() {
    if (WindowController::instance != nullptr) WindowController::instance->ShowCoinResourcePanel(true);
}

void TroopsWindowCtrl::OnDestroy() {
    // The check matters for mini windows and for an older window outlived by a newer one: neither
    // may clear another window's registration.
    if (instance == this) instance = nullptr;
}

engine::UIBindings TroopsWindowCtrl::Bindings(TroopsWindowCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject(), "Panel/");
    engine::GameObject* holder = nullptr;
    // The order of the chain counts: Group reads the two toggle pointers that the Toggle calls
    // before it fill in, and holder is set by the last Obj, ahead of LoadStats.
    b.Toggle("TabComponent/TroopsTab", self->TroopsTab)
        .Toggle("TabComponent/DeckTab", self->DeckTab)
        .Group({self->TroopsTab, self->DeckTab})
        .Obj("TroopsContents", self->TroopsContents)
        .Obj("DeckContents", self->DeckContents)
        .Obj("TroopsContents/UnitsStatsComponent", holder);
    self->UnitsStatsComponent = LoadStats(holder);
    b.On("OnSelectTab", [self] { self->OnSelectTab(); })
        .On("OnClickBackButton", [self] { self->OnClickBackButton(); })
        .On("CloseUpgradeTroops", [self] { self->CloseUpgradeTroops(); });
    return b.Done();
}

// ---------------------------------------------------------------- booster view

void BoosterContentsCtrl::OnEnable() {
    // The view is filled on the first enable only. If the UI controller does not exist yet the
    // flag stays false, so a later enable tries again.
    if (isInited || UIController::instance == nullptr) return;
    isInited = true;
    StartCoroutine(_Init());
}

// Starts the fill without the checks in OnEnable, and sets the flag so that a later enable does
// not start it again.
void BoosterContentsCtrl::Init() {
    isInited = true;
    StartCoroutine(_Init());
}

engine::Routine BoosterContentsCtrl::_Init() {
    co_await engine::WaitForSeconds(kBuildDelay);
    if (BoostersStatsComponent != nullptr)
        BoostersStatsComponent->Init(UnitsStatsComponentCtrl::Type::BOOSTERS);
}

engine::UIBindings BoosterContentsCtrl::Bindings(BoosterContentsCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject());
    engine::GameObject* holder = nullptr;
    b.Obj("BoostersStatsComponent", holder);
    self->BoostersStatsComponent = LoadStats(holder);
    return b.Done();
}

// ---------------------------------------------------------------- truck window

std::string ColorPickerComponentCtrl::GetSkinBucket(Data::SkinColor color) const {
    const int i = static_cast<int>(color);
    // Values outside the four entries give an empty name instead of reading past the array.
    return i >= 0 && i < 4 ? bucketSprites[i] : std::string();
}

void ColorPickerComponentCtrl::SetData(Data::SkinColor skinColor) {
    skin = skinColor;
    WindowWidgets::ShowSprite(ColorImage, GetSkinBucket(skinColor));
    // Must keep the order of bucketSprites, since both are indexed by the colour's value: index 2
    // gives "Red" here and "truck_bucket_red" there.
    static const char* kNames[] = {"Default", "Yellow", "Red", "Blue"};
    const int i = static_cast<int>(skinColor);
    if (ColorText != nullptr) ColorText->SetText(i >= 0 && i < 4 ? kNames[i] : "");
}

void ColorPickerComponentCtrl::OnClickThis() {
    // The entry is loaded beneath the truck window's popup, so it finds its window by searching
    // its parents. The tap just closes the popup; no colour is passed on.
    if (auto* w = GetGameObject()->GetComponentInParent<TruckWindowCtrl>()) w->HideSkinPopup();
}

engine::UIBindings ColorPickerComponentCtrl::Bindings(ColorPickerComponentCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject());
    b.Get("ColorImage", self->ColorImage).Get("ColorText", self->ColorText);
    b.On("OnClickThis", [self] { self->OnClickThis(); });
    return b.Done();
}

void TruckWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    Init();
}

void TruckWindowCtrl::Init() {
    // Each truck window registers, so the latest one to be initialised is the instance.
    instance = this;
    if (SceneController::instance != nullptr) StartCoroutine(_Init());
}

engine::Routine TruckWindowCtrl::_Init() {
    co_await engine::WaitForSeconds(kBuildDelay);
    if (UnitsStatsComponent != nullptr) UnitsStatsComponent->Init(UnitsStatsComponentCtrl::Type::TRUCK);
}

// A popup above the skin button with the one colour the trucks have.
void TruckWindowCtrl::OnClickSkinButton() {
    if (SkinPopup == nullptr) return;
    // The popup is emptied first, or each press would add another entry.
    WindowWidgets::DestroyChildren(SkinPopup);
    engine::UITemplate::Result r = engine::UITemplate::Load(ColorPicker, SkinPopup);
    if (r.Ok())
        if (auto* entry = r.root->GetComponent<ColorPickerComponentCtrl>())
            entry->SetData(Data::SkinColor::DEFAULT);
    SkinPopup->SetActive(true);
}

void TruckWindowCtrl::HideSkinPopup() {
    // The entry stays in the hidden popup until the next press replaces it.
    if (SkinPopup != nullptr) SkinPopup->SetActive(false);
}

void TruckWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::UIBindings TruckWindowCtrl::Bindings(TruckWindowCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject(), "Panel/");
    engine::GameObject* holder = nullptr;
    b.Obj("UnitsStatsComponent", holder)
        .Obj("SkinButton", self->SkinButton)
        .Obj("SkinButton/SkinPopup", self->SkinPopup);
    self->UnitsStatsComponent = LoadStats(holder);
    // Hidden while binding, so the popup starts closed whatever state the template gives it.
    if (self->SkinPopup != nullptr) self->SkinPopup->SetActive(false);
    b.On("OnClickSkinButton", [self] { self->OnClickSkinButton(); });
    return b.Done();
}
