/*
 * Runs the settings window: sound and music switches, game service sign-in, the language page and
 * a developer panel. Bindings ties template objects and button handlers to the window, SetOptions
 * then brings the widgets in line with the controllers, and each switch handler changes its
 * controller first and redraws from the controller's state afterwards. The main page and the
 * language page share one window, with the active flag of LanguageContainer telling which is open.
 * Language items find the window through their parents and report the chosen column to
 * OnSelectLanguage. Controllers are reached through their static instances, and the handlers do
 * nothing when the one they need is absent.
 */
#include "ui/windows/SettingsWindowCtrl.h"

#include <algorithm>
#include <vector>

#include "data/Config.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "presentation/SoundController.h"
#include "progress/LocalStore.h"
#include "progress/LocalStore2.h"
#include "progress/LocalizationController.h"
#include "progress/StoreClock.h"
#include "services/AdController.h"
#include "services/AnalyticsController.h"
#include "services/CloudControllers.h"
#include "ui/UIController.h"
#include "ui/WindowController.h"
#include "ui/windows/WindowBindings.h"
#include "ui/windows/WindowWidgets.h"

namespace {

// Tint of a sound or music button that is switched off. The tint for on is not a constant:
// Bindings reads it from the template into _buttonColor.
const engine::Color kOff{1, 0, 0, 1};
const engine::Color kConnected{0, 1, 0, 1};
constexpr int kBomber = 411;

// Accepts null, so a template without one of the optional objects does not stop the rest of the
// window from being set up.
void SetActive(engine::GameObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}

}  // namespace

// ---------------------------------------------------------------- language item

void LanguageItemButtonCtrl::SetData(const UIBehaviourOptions* data) {
    engine::Log::Info("setdatacalled");
    const auto* o = dynamic_cast<const LanguageItemButtonOptions*>(data);
    // The cast gives null both for null data and for options of another type; the item then keeps
    // its former index and label.
    if (o == nullptr) return;
    // Stored before the checks on text and localization, so a click still reports the right
    // language when the label cannot be filled.
    languageIndex = o->languageindex;
    const LocalizationController* lc = LocalizationController::instance;
    if (Text == nullptr || lc == nullptr) return;
    // The same key is read from a different column for each item: the item with index 3 shows what
    // column 3 holds under "ENGLISH", not the word in the language now in use.
    Text->SetText(lc->GetLocalizedWord("ENGLISH", languageIndex));
    // The font changes only when the language names one and the fontExists hook is set and
    // confirms it. Otherwise the label keeps the font of its template.
    if (const std::string font = lc->GetFont(languageIndex);
        !font.empty() && engine::UITemplate::fontExists && engine::UITemplate::fontExists(font))
        Text->SetFont(font);
}

void LanguageItemButtonCtrl::OnClickThis() {
    // Looks up through the parents, so an item placed outside a settings window ignores the click.
    if (auto* w = GetGameObject()->GetComponentInParent<SettingsWindowCtrl>())
        w->OnSelectLanguage(languageIndex);
}

engine::UIBindings LanguageItemButtonCtrl::Bindings(LanguageItemButtonCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject());
    b.Get("Text", self->Text).On("OnClickThis", [self] { self->OnClickThis(); });
    return b.Done();
}

// ---------------------------------------------------------------- settings window

void SettingsWindowCtrl::Awake() {
    instance = this;
}

void SettingsWindowCtrl::OnDestroy() {
    // The check protects a newer window: if a second one has already put itself in instance,
    // destroying the first must not clear it.
    if (instance == this) instance = nullptr;
}

void SettingsWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    // The pointer is moved into the base class here, so opts must not be read below this line.
    ClosableWindowCtrl::SetOptions(std::move(opts));
    _RefreshMusicButton();
    _RefreshSoudEffectsButton();
    _RefreshGPGSignInButton();
    // The developer panel shows in the development and staging environments and is hidden in any
    // other, whatever state the template left it in.
    SetActive(RightContainer,
              __Config::env == Data::ENVIRONMENT::DEVELOPMENT || __Config::env == Data::ENVIRONMENT::STAGING);
    increment = 0;
    ShowMainContainer();
}

void SettingsWindowCtrl::ShowMainContainer() {
    // The two pages are switched as a pair, here and in ShowLanguageContainer. OnClickBackButton
    // reads the language page's active flag, so changing one without the other would send Back to
    // the wrong place.
    SetActive(MainContainer, true);
    SetActive(LanguageContainer, false);
}

void SettingsWindowCtrl::ShowLanguageContainer() {
    SetActive(MainContainer, false);
    SetActive(LanguageContainer, true);
    // The page has already been switched at this point, so without a list or a localization table
    // the player sees an empty page and can still go back.
    if (LanguageDataListComponent == nullptr || LocalizationController::instance == nullptr) return;
    // The list is rebuilt on each opening; without clearing it first the languages would appear
    // twice the second time.
    WindowWidgets::DestroyChildren(LanguageDataListComponent);
    // The table's languages in column order; a language's index is its column (0 is the key's).
    std::vector<int> indices;
    for (const auto& [name, index] : LocalizationController::instance->languageToIndexMap)
        if (index > 0) indices.push_back(index);
    // The map is not ordered by column, so the indices are collected and sorted first. Columns met
    // as 3, 0, 1 are listed as 1, 3.
    std::sort(indices.begin(), indices.end());
    for (int index : indices) {
        engine::UITemplate::Result r =
            engine::UITemplate::Load(LanguageItemButton, LanguageDataListComponent);
        // All entries use the same template, so one failed load ends the filling instead of trying
        // again for the other languages.
        if (!r.Ok()) return;
        // The options live on the stack for one pass of the loop. That is enough because the
        // item's SetData copies the index and keeps no pointer to them.
        LanguageItemButtonOptions o;
        o.id = index;
        o.languageindex = index;
        if (auto* item = r.root->GetComponent<LanguageItemButtonCtrl>()) item->SetData(&o);
    }
}

void SettingsWindowCtrl::OnClickBackButton() {
    // Back has two levels: from the language page it returns to the main page, and from the main
    // page it goes on to the base class.
    if (LanguageContainer != nullptr && LanguageContainer->ActiveSelf()) {
        ShowMainContainer();
        return;
    }
    ClosableWindowCtrl::OnClickBackButton();
}

void SettingsWindowCtrl::OnClickSoundEffectsButton() {
    SoundController* s = SoundController::instance;
    if (s == nullptr) return;
    // SoundEffectsOn takes the wanted state, so the current flag is passed inverted. The refresh
    // must follow, since it reads the flag from the controller.
    s->SoundEffectsOn(!s->isSoundEffectsOn);
    _RefreshSoudEffectsButton();
    // The flag is read again after the change, so the event is sent when the sound has just gone
    // off and not when it comes back on.
    if (!s->isSoundEffectsOn) AnalyticsController::Track("sound_fx_off");
}

void SettingsWindowCtrl::OnClickMusicButton() {
    SoundController* s = SoundController::instance;
    if (s == nullptr) return;
    // Works like the sound effects switch: invert, redraw from the controller, then track the
    // switch to off.
    s->MusicOn(!s->isMusicOn);
    _RefreshMusicButton();
    if (!s->isMusicOn) AnalyticsController::Track("music_button_off");
}

void SettingsWindowCtrl::_RefreshMusicButton() {
    // Without a sound controller the music counts as on, so the button shows "On" in its normal
    // colour.
    const bool on = SoundController::instance == nullptr || SoundController::instance->isMusicOn;
    if (MusicButtonBG != nullptr) MusicButtonBG->color = on ? _buttonColor : kOff;
    if (MusicButtonLabel != nullptr) MusicButtonLabel->SetText(on ? "On" : "Off");
}

void SettingsWindowCtrl::_RefreshSoudEffectsButton() {
    // Same rule as for the music button: a missing controller reads as on.
    const bool on = SoundController::instance == nullptr || SoundController::instance->isSoundEffectsOn;
    if (SoundEffectsButtonBG != nullptr) SoundEffectsButtonBG->color = on ? _buttonColor : kOff;
    if (SoundEffectsButtonLabel != nullptr) SoundEffectsButtonLabel->SetText(on ? "On" : "Off");
}

void SettingsWindowCtrl::_RefreshGPGSignInButton() {
    // The sign-in button sits inside LoginOptions, so hiding that group hides the button as well;
    // its colour and label are still kept up to date below.
    SetActive(LoginOptions, false);
    SetActive(LocalizationOptions, true);
    using Status = GameServicesController::ConnectionStatus;
    // A missing controller is shown as not connected, with the label "Connect". Only the connected
    // state turns the button green; while connecting, just the label differs.
    const Status st = GameServicesController::instance != nullptr
                          ? GameServicesController::instance->connectionStatus
                          : Status::NOT_CONNECTED;
    if (GPGSignInButtonBG != nullptr)
        GPGSignInButtonBG->color = st == Status::CONNECTED ? kConnected : _buttonColor;
    if (GPGSignInButtonLabel != nullptr)
        GPGSignInButtonLabel->SetText(st == Status::CONNECTING  ? "Connecting"
                                      : st == Status::CONNECTED ? "Connected"
                                                                : "Connect");
}

void SettingsWindowCtrl::OnClickGPGSignInButton() {
    GameServicesController* gs = GameServicesController::instance;
    if (gs == nullptr) return;
    using Status = GameServicesController::ConnectionStatus;
    // Login and logout may finish after this window is gone. The callback therefore captures
    // nothing and looks up instance when it runs, which OnDestroy has set to null if no window is
    // open.
    auto refresh = [] {
        if (SettingsWindowCtrl::instance != nullptr) SettingsWindowCtrl::instance->_RefreshGPGSignInButton();
    };
    switch (gs->connectionStatus) {
        case Status::CONNECTING:
            // A sign-in is already under way, so another click must not start a second one.
            return;
        case Status::NOT_CONNECTED:
            gs->Login([refresh](bool) { refresh(); }, false);
            break;
        case Status::CONNECTED:
            gs->Logout(refresh);
            break;
    }
    // Redraws at once, in case the call above has already changed the status; the callback redraws
    // again when the outcome is known.
    _RefreshGPGSignInButton();
}

void SettingsWindowCtrl::OnClickPrivacyPolicyButton() {
    if (__Config::privacyPolicyLink.empty()) {
        engine::Log::Info("No privacy policy link is set");
        return;
    }
    if (engine::LinkOpener* opener = engine::LinkOpener::Current()) opener->Open(__Config::privacyPolicyLink);
}

void SettingsWindowCtrl::OnClickFeedbackButton() {
    // The window closes before the next one opens, and nothing below touches its members, which
    // matters if closing destroys it. OnClickSimulateButton follows the same order.
    Close();
    if (UIController::instance != nullptr) UIController::instance->ShowFeedbackWindow();
}

void SettingsWindowCtrl::OnClickLanguageButton() {
    ShowLanguageContainer();
}

void SettingsWindowCtrl::OnSelectLanguage(int languageIndex) {
    if (LocalizationController::instance != nullptr)
        LocalizationController::instance->ChangeLanguage(languageIndex);
    // A choice is made on the language page, so this Back leads to the main page rather than
    // closing the window.
    OnClickBackButton();
}

void SettingsWindowCtrl::OnClickResetButton() {
    if (LocalStore::instance != nullptr) LocalStore::instance->ResetLocalStore();
}

void SettingsWindowCtrl::OnClickSaveButton() {
    if (LocalStore::instance != nullptr)
        LocalStore::instance->LinkWithGooglePlayGames(__Config::TEST_GPG_UID);
}

void SettingsWindowCtrl::OnClickSimulateButton() {
    Close();
    if (UIController::instance != nullptr) UIController::instance->ShowLoginWindow();
}

void SettingsWindowCtrl::OnClickTest2Button() {
    const auto then = StoreClock::Parse(engine::Prefs::GetString("test_time", ""));
    // Nothing is logged when the stored text gives no time.
    if (!then) return;
    // The two remainders are taken from left to right: a difference of 137 gives 17, then 7.
    engine::Log::Info(std::to_string((StoreClock::NowLocal() - *then) % 60 % 10));
}

void SettingsWindowCtrl::OnClickUnlockBomberButton() {
    if (LocalStore2::instance != nullptr) LocalStore2::instance->HireTroop(kBomber, true);
}

void SettingsWindowCtrl::OnClickRestartAppButton() {
    // restartApp is a hook that may be unset, and calling an empty one would fail, hence the test.
    if (UIController::restartApp) UIController::restartApp(false);
}

void SettingsWindowCtrl::OnClickCloudButton() {
    // Asks the ad controller for an ad without a reward; no cloud service takes part in this
    // handler.
    if (AdController::instance != nullptr) AdController::instance->ShowNonRewardAd();
}

engine::UIBindings SettingsWindowCtrl::Bindings(SettingsWindowCtrl* self) {
    if (self == nullptr) return {};
    // The paths below are relative to this prefix, so the music label is looked up as
    // Panel/MainContainer/MusicButton/Label.
    WindowBindings b(self->GetGameObject(), "Panel/");
    b.Obj("MainContainer", self->MainContainer)
        .Obj("LanguageContainer", self->LanguageContainer)
        .Obj("LanguageContainer/LanguageDataListComponent", self->LanguageDataListComponent)
        .Get("MainContainer/SoundEffectsButton/BG", self->SoundEffectsButtonBG)
        .Get("MainContainer/SoundEffectsButton/Label", self->SoundEffectsButtonLabel)
        .Get("MainContainer/MusicButton/BG", self->MusicButtonBG)
        .Get("MainContainer/MusicButton/Label", self->MusicButtonLabel)
        .Obj("MainContainer/LoginOptions", self->LoginOptions)
        .Obj("MainContainer/LocalizationOptions", self->LocalizationOptions)
        .Get("MainContainer/LoginOptions/GPGSignInButton/BG", self->GPGSignInButtonBG)
        .Get("MainContainer/LoginOptions/GPGSignInButton/Label", self->GPGSignInButtonLabel)
        .Obj("RightContainer", self->RightContainer);
    // Must come after the background is bound above and before any refresh paints it. Read later,
    // it could pick up the red of a switched-off button and use that as the colour for on. Without
    // the background the colour stays white.
    if (self->SoundEffectsButtonBG != nullptr) self->_buttonColor = self->SoundEffectsButtonBG->color;
    // The handlers hold self as a plain pointer, so they must not be called once the window is
    // destroyed.
    b.On("OnClickSoundEffectsButton", [self] { self->OnClickSoundEffectsButton(); })
        .On("OnClickMusicButton", [self] { self->OnClickMusicButton(); })
        .On("OnClickGPGSignInButton", [self] { self->OnClickGPGSignInButton(); })
        .On("OnClickPrivacyPolicyButton", [self] { self->OnClickPrivacyPolicyButton(); })
        .On("OnClickFeedbackButton", [self] { self->OnClickFeedbackButton(); })
        .On("OnClickLanguageButton", [self] { self->OnClickLanguageButton(); })
        .On("OnClickBackButton", [self] { self->OnClickBackButton(); })
        .On("OnClickResetButton", [self] { self->OnClickResetButton(); })
        .On("OnClickSaveButton", [self] { self->OnClickSaveButton(); })
        .On("OnClickSimulateButton", [self] { self->OnClickSimulateButton(); })
        .On("OnClickTest2Button", [self] { self->OnClickTest2Button(); })
        .On("OnClickUnlockBomberButton", [self] { self->OnClickUnlockBomberButton(); })
        .On("OnClickCloudButton", [self] { self->OnClickCloudButton(); })
        .On("OnClickRestartAppButton", [self] { self->OnClickRestartAppButton(); });
    return b.Done();
}
