/*
 * Lets the player set up a custom battle and hands the choices to SceneController. The toggles and
 * input fields are the source of truth: _ReadToggles copies them into the value fields after a
 * change, after a Refresh and again on Play. The first SetOptions calls Refresh, which sets the
 * defaults and builds the unit buttons from the ground and air rosters; later openings keep what
 * is there. Unit buttons report back through their parent window, and Bindings must have filled in
 * the part pointers before any of this has an effect.
 */
#include "ui/windows/CustomBattleWindowCtrl.h"

#include <algorithm>

#include "battle/SceneController.h"
#include "battle/StageItemBaseCtrl.h"
#include "data/ItemIds.h"
#include "data/Items.h"
#include "data/UtilsParse.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "progress/ProgressEvents.h"
#include "progress/UtilsStore.h"
#include "ui/UIController.h"
#include "ui/windows/WindowBindings.h"
#include "ui/windows/WindowWidgets.h"

namespace {

// Applied twice: to the field while the player types, and to the number passed on by OnClickPlay.
constexpr int kMaxTrenches = 5;
constexpr int kDefaultTrenches = 2;
// Ground units that are never offered here.
const std::vector<int> kExcludedGroundUnits = {66, 76};

// A toggle that was not bound reads as off, so callers need no null check of their own.
bool On(const engine::Toggle* t) {
    return t != nullptr && t->IsOn();
}

void SetOn(engine::Toggle* t, bool on) {
    if (t != nullptr) t->SetIsOn(on, false);
}

}  // namespace

// ---------------------------------------------------------------- unit toggle

void CustomBattleWindowItemButtonCtrl::SetData(int id) {
    itemId = id;
    Init();
}

// Looks up the unit and sets the button's state from the player's progress. An unknown id returns
// early and leaves the button as it was.
void CustomBattleWindowItemButtonCtrl::Init() {
    _itemData = Items::instance != nullptr ? Items::instance->GetSceneItemById(itemId) : nullptr;
    if (_itemData == nullptr) return;
    // Either reason is enough to lock the unit: the item itself is locked, or the troop has not
    // been hired.
    isLocked = Utils::IsItemLocked(itemId) || !Utils::IsTroopHired(itemId);
    if (Toggle != nullptr) Toggle->interactable = !isLocked;
    if (LockImage != nullptr) LockImage->SetActive(isLocked);
    WindowWidgets::ShowSprite(Thumb, _itemData->renderData.thumbName);
    // Nothing is read from the unit itself to tell air from ground: a unit missing from the ground
    // roster counts as an air unit.
    const Data::MarketItemData* ground = Items::instance->GetMarketItem(Data::Ids::GROUND_ROSTER);
    const std::vector<int> groundIds = ground != nullptr ? ground->GetItems() : std::vector<int>{};
    isAirUnit = std::find(groundIds.begin(), groundIds.end(), itemId) == groundIds.end();
}

void CustomBattleWindowItemButtonCtrl::OnChangeToggle() {
    if (isLocked) return;
    // The window is found through the parents, so the button needs no pointer to it and does
    // nothing when placed elsewhere.
    if (CustomBattleWindowCtrl* w = GetGameObject()->GetComponentInParent<CustomBattleWindowCtrl>())
        w->OnChangeItemButtonToggle();
}

engine::UIBindings CustomBattleWindowItemButtonCtrl::Bindings(CustomBattleWindowItemButtonCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject());
    b.Toggle("Toggle", self->Toggle)
        .Get("Toggle/Thumb", self->Thumb)
        .Obj("Toggle/LockImage", self->LockImage);
    b.On("OnChangeToggle", [self] { self->OnChangeToggle(); });
    return b.Done();
}

// ---------------------------------------------------------------- window

void CustomBattleWindowCtrl::Awake() {
    // Unlocking the mode can change which units are locked, so the buttons are rebuilt. Before the
    // first opening this is skipped, because SetOptions does the same work then. A Refresh also
    // puts the choices it covers back to their defaults.
    _events.AddWhileInstance(ProgressEvents::OnUnlockSandBoxMode, this, [this] {
        if (_setUp) Refresh();
    });
}

void CustomBattleWindowCtrl::OnDestroy() {
    _events.Clear();
    // Leaves the pointer alone if another window has taken it over.
    if (instance == this) instance = nullptr;
}

void CustomBattleWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    if (_setUp) {
        // Later openings show the window as the player left it.
        ClosableWindowCtrl::SetOptions(std::move(opts));
        return;
    }
    ClosableWindowCtrl::SetOptions(std::move(opts));
    Refresh();
    // Set after Refresh, and from then on SetOptions no longer resets the choices.
    _setUp = true;
    instance = this;
}

// Turns on the default member of each group and relies on the groups made in Bindings to clear the
// others.
void CustomBattleWindowCtrl::Refresh() {
    SetOn(MediumToggle, true);
    SetOn(MediumMapToggle, true);
    SetOn(BalancedToggle, true);
    SetOn(BG[0], true);
    SetOn(BunkersToggle, false);
    SetOn(WiresToggle, false);
    if (TrenchesInputField != nullptr) TrenchesInputField->SetText(std::to_string(kDefaultTrenches));
    LoadItemButtons();
    LoadAirUnitsItemButtons();
    // The code label and field are shown together, or not at all, depending on codeEditAvailable.
    if (CodeLabel != nullptr) CodeLabel->SetActive(codeEditAvailable);
    if (CodeInputField != nullptr) CodeInputField->GetGameObject()->SetActive(codeEditAvailable);
    if (CodeMessageText != nullptr) CodeMessageText->SetText("");
    // The value fields follow the toggles as set now, whether or not their handlers ran.
    _ReadToggles();
}

void CustomBattleWindowCtrl::LoadItemButtons() {
    _LoadButtons(Data::Ids::GROUND_ROSTER, UnitsAvailablePanel, _itemButtons, kExcludedGroundUnits);
}

void CustomBattleWindowCtrl::LoadAirUnitsItemButtons() {
    _LoadButtons(Data::Ids::AIR_ROSTER, AirUnitsAvailablePanel, _airUnitsItemButtons, {});
}

// Rebuilds one panel from a roster. The list is emptied first, so a missing panel or roster leaves
// no references to old buttons.
void CustomBattleWindowCtrl::_LoadButtons(int rosterId, engine::GameObject* panel,
                                          std::vector<engine::Ref<CustomBattleWindowItemButtonCtrl>>& buttons,
                                          const std::vector<int>& excluded) {
    buttons.clear();
    if (panel == nullptr) return;
    // Without this a second Refresh would add a second set of buttons below the first.
    WindowWidgets::DestroyChildren(panel);
    const Data::MarketItemData* roster =
        Items::instance != nullptr ? Items::instance->GetMarketItem(rosterId) : nullptr;
    if (roster == nullptr) return;
    bool first = true;
    for (int id : roster->GetItems()) {
        if (std::find(excluded.begin(), excluded.end(), id) != excluded.end()) continue;
        engine::UITemplate::Result r = engine::UITemplate::Load(ItemButton, panel);
        // The same template serves the whole roster, so a failed load ends the loop, whereas a
        // button without its component is merely skipped.
        if (!r.Ok()) return;
        auto* button = r.root->GetComponent<CustomBattleWindowItemButtonCtrl>();
        if (button == nullptr) continue;
        // The first unit offered starts selected. Excluded ids do not count: in a roster of 66,
        // 70, 71 the ground list skips 66 and preselects 70.
        if (first && button->Toggle != nullptr) button->Toggle->SetIsOn(true, false);
        first = false;
        button->SetData(id);
        buttons.emplace_back(button);
    }
}

// Reads all the choices in one pass, whichever toggle changed. If no toggle of a group is on, its
// field keeps the earlier value.
void CustomBattleWindowCtrl::_ReadToggles() {
    if (On(EasyToggle))
        difficulty = Data::Difficulty::EASY;
    else if (On(MediumToggle))
        difficulty = Data::Difficulty::MEDIUM;
    else if (On(HardToggle))
        difficulty = Data::Difficulty::HARD;
    if (On(ShortMapToggle))
        mapLength = Data::MapLength::SHORT;
    else if (On(MediumMapToggle))
        mapLength = Data::MapLength::MEDIUM;
    else if (On(LongMapToggle))
        mapLength = Data::MapLength::LONG;
    if (On(AggressiveToggle))
        aiSetting = Data::AISetting::AGGRESSIVE;
    else if (On(DefensiveToggle))
        aiSetting = Data::AISetting::DEFENSIVE;
    else if (On(BalancedToggle))
        aiSetting = Data::AISetting::BALANCED;
    for (int i = 0; i < 5; ++i)
        if (On(BG[i])) {
            // Names count from 1 while the array counts from 0, so BG[2] gives "BG_3".
            selectedBG = "BG_" + std::to_string(i + 1);
            break;
        }
    // Collects the ids of the selected units in roster order; buttons that no longer exist are
    // left out.
    auto read = [](const std::vector<engine::Ref<CustomBattleWindowItemButtonCtrl>>& buttons) {
        std::vector<int> ids;
        for (const auto& ref : buttons)
            if (const CustomBattleWindowItemButtonCtrl* b = ref.Get(); b != nullptr && On(b->Toggle))
                ids.push_back(b->itemId);
        return ids;
    };
    _selectedUnits = read(_itemButtons);
    _selectedAirUnits = read(_airUnitsItemButtons);
}

void CustomBattleWindowCtrl::OnChangeDifficultyToggle() {
    _ReadToggles();
}
void CustomBattleWindowCtrl::OnChangeMapLengthToggle() {
    _ReadToggles();
}
void CustomBattleWindowCtrl::OnChangeAISettingToggle() {
    _ReadToggles();
}
void CustomBattleWindowCtrl::OnChangeBGSelectionToggle() {
    _ReadToggles();
}
// The unit lists follow at once: Play reads the toggles again, so no delay is needed.
void CustomBattleWindowCtrl::OnChangeItemButtonToggle() {
    _ReadToggles();
}

// Corrects only numbers out of range: "7" becomes "5" and "-2" becomes "0". Text that is not a
// number, such as an empty field, counts as 0 and is left alone, so the player can clear the field
// and type again. A corrected value is in range, so handling it once more changes nothing.
void CustomBattleWindowCtrl::OnValueChengedTrenchesInputField() {
    if (TrenchesInputField == nullptr) return;
    int n = 0;
    if (!Utils::TryParseInt(TrenchesInputField->GetText(), n)) n = 0;
    if (n < 0)
        TrenchesInputField->SetText("0");
    else if (n > kMaxTrenches)
        TrenchesInputField->SetText(std::to_string(kMaxTrenches));
}

// Keeps the allowed characters in their order and drops the rest, along with whatever passes the
// maximum length. Characters are only ever removed, so comparing lengths is enough to detect a
// change: five characters with one not allowed come out as four.
std::string CustomBattleWindowCtrl::CleanLayoutCode(std::string_view code, bool* changed) {
    std::string out;
    for (char c : code)
        if (kCodeCharacters.find(c) != std::string_view::npos && out.size() < kMaxCodeLength) out += c;
    if (changed != nullptr) *changed = out.size() != code.size();
    return out;
}

void CustomBattleWindowCtrl::OnValueChangedCodeInputField() {
    if (CodeInputField == nullptr) return;
    bool changed = false;
    const std::string clean = CleanLayoutCode(CodeInputField->GetText(), &changed);
    // Cleaned text passes unchanged, so writing it back below cannot lead to endless corrections.
    if (!changed) return;
    CodeInputField->SetText(clean);
    if (CodeMessageText != nullptr)
        CodeMessageText->SetText("Only - B T x, up to " + std::to_string(kMaxCodeLength) + " characters");
    // The player sees the message at each correction, but the log gets it once per window.
    if (!_codeWarned) engine::Log::Warning("Custom battle: the layout code kept only - B T x, at most 256");
    _codeWarned = true;
}

// Morale falls as the difficulty rises; an unlisted value is treated like EASY.
int CustomBattleWindowCtrl::MoraleOf(Data::Difficulty d) {
    switch (d) {
        case Data::Difficulty::EASY:
            return 200;
        case Data::Difficulty::MEDIUM:
            return 150;
        case Data::Difficulty::HARD:
            return 100;
        default:
            return 200;
    }
}

// Gathers the choices and starts the battle. It reads the controls afresh, so the result does not
// depend on the change handlers having run.
void CustomBattleWindowCtrl::OnClickPlay() {
    Close();
    _ReadToggles();
    int trenches = 0;
    if (TrenchesInputField != nullptr && !Utils::TryParseInt(TrenchesInputField->GetText(), trenches))
        trenches = 0;
    // Still needed here, as the field may hold text its handler left alone: "abc" becomes 0
    // trenches.
    trenches = std::clamp(trenches, 0, kMaxTrenches);
    const std::string code = codeEditAvailable && CodeInputField != nullptr
                                 ? CleanLayoutCode(CodeInputField->GetText())
                                 : std::string();
    // Ground and air units go into one list, ground first.
    std::vector<int> units = _selectedUnits;
    units.insert(units.end(), _selectedAirUnits.begin(), _selectedAirUnits.end());
    SceneController* sc = SceneController::instance;
    if (sc == nullptr) return;
    sc->LoadCustomCampaign(difficulty, mapLength, aiSetting, trenches, units, On(BunkersToggle),
                           On(WiresToggle), MoraleOf(difficulty), selectedBG, code);
    // Rain is not among the arguments above, so it is started on the stage after the campaign has
    // been loaded.
    if (On(RainToggle) && sc->stage != nullptr) sc->stage->StartRain();
}

void CustomBattleWindowCtrl::OnClickBackButton() {
    Close();
    if (UIController::instance != nullptr) UIController::instance->ShowMainMenuWindow();
}

// Connects the template's parts and events to this window, with paths taken relative to "Panel/".
// The handlers keep a plain pointer to self, so they may run only while the window exists.
engine::UIBindings CustomBattleWindowCtrl::Bindings(CustomBattleWindowCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject(), "Panel/");
    b.Toggle("Difficulty/EasyToggle", self->EasyToggle)
        .Toggle("Difficulty/MediumToggle", self->MediumToggle)
        .Toggle("Difficulty/HardToggle", self->HardToggle)
        .Toggle("MapLength/ShortMapToggle", self->ShortMapToggle)
        .Toggle("MapLength/MediumMapToggle", self->MediumMapToggle)
        .Toggle("MapLength/LongMapToggle", self->LongMapToggle)
        .Toggle("Opponent/AggressiveToggle", self->AggressiveToggle)
        .Toggle("Opponent/DefensiveToggle", self->DefensiveToggle)
        .Toggle("Opponent/BalancedToggle", self->BalancedToggle)
        .Toggle("Options/BunkersToggle", self->BunkersToggle)
        .Toggle("Options/WiresToggle", self->WiresToggle)
        .Toggle("Options/RainToggle", self->RainToggle)
        .Field("Options/TrenchesInputField", self->TrenchesInputField)
        .Obj("Code/CodeLabel", self->CodeLabel)
        .Field("Code/CodeInputField", self->CodeInputField)
        .Get("Code/CodeMessageText", self->CodeMessageText)
        .Obj("Units/GroundArea/UnitsAvailablePanel", self->UnitsAvailablePanel)
        .Obj("Units/AirArea/AirUnitsAvailablePanel", self->AirUnitsAvailablePanel);
    // The order matters: entry i fills BG[i], from which _ReadToggles derives the background's
    // name.
    static const char* kBG[] = {"Backgrounds/BG1", "Backgrounds/BG2", "Backgrounds/BG3", "Backgrounds/BG4",
                                "Backgrounds/BG5"};
    for (int i = 0; i < 5; ++i)
        b.Toggle(kBG[i], self->BG[i]);
    // These are the sets from which _ReadToggles takes a single choice. Bunkers, wires, rain and
    // the units stay out of them because they can be combined freely.
    b.Group({self->EasyToggle, self->MediumToggle, self->HardToggle})
        .Group({self->ShortMapToggle, self->MediumMapToggle, self->LongMapToggle})
        .Group({self->AggressiveToggle, self->DefensiveToggle, self->BalancedToggle})
        .Group({self->BG[0], self->BG[1], self->BG[2], self->BG[3], self->BG[4]});
    // The two input fields are hooked up directly through onValueChanged, and the new text is
    // ignored because the handlers read the field themselves.
    if (self->TrenchesInputField != nullptr)
        self->TrenchesInputField->onValueChanged.Add(
            [self](const std::string&) { self->OnValueChengedTrenchesInputField(); });
    if (self->CodeInputField != nullptr)
        self->CodeInputField->onValueChanged.Add(
            [self](const std::string&) { self->OnValueChangedCodeInputField(); });
    b.On("OnChangeDifficultyToggle", [self] { self->OnChangeDifficultyToggle(); })
        .On("OnChangeMapLengthToggle", [self] { self->OnChangeMapLengthToggle(); })
        .On("OnChangeAISettingToggle", [self] { self->OnChangeAISettingToggle(); })
        .On("OnChangeBGSelectionToggle", [self] { self->OnChangeBGSelectionToggle(); })
        .On("OnClickPlay", [self] { self->OnClickPlay(); })
        .On("OnClickBackButton", [self] { self->OnClickBackButton(); });
    return b.Done();
}
