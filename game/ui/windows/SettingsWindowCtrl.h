/*
 * Declares the settings window and the items of its language page. The window fills the page with
 * one item per language, and an item passes its language index back to the window when clicked.
 * The widget pointers start as null, are filled by Bindings and belong to the window's object
 * tree, so code here checks them before use and does not delete them.
 */
#pragma once

#include <memory>

#include "engine/render/Color.h"
#include "engine/ui/UITemplate.h"
#include "ui/ClosableWindowCtrl.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

struct SettingsWindowOptions : ClosableWindowOptions {};

struct LanguageItemButtonOptions : UIBehaviourOptions {
    // Column of the language in the localization table; the window lists columns above 0.
    int languageindex = 0;
};

// One language of the settings window's language page.
class LanguageItemButtonCtrl : public UIBehaviour {
public:
    engine::Text* Text = nullptr;
    // Copied from the options by SetData and sent to the window by OnClickThis.
    int languageIndex = 0;

    void SetData(const UIBehaviourOptions* data) override;
    void OnClickThis();

    static engine::UIBindings Bindings(LanguageItemButtonCtrl* self);
};

// Sound and music switches, sign-in, language, privacy policy and feedback; a developer panel
// outside production builds.
class SettingsWindowCtrl : public ClosableWindowCtrl {
public:
    // Set in Awake and cleared in OnDestroy. Sign-in callbacks go through it, so they find null
    // instead of a destroyed window.
    static inline SettingsWindowCtrl* instance = nullptr;
    // Name of the template loaded once per listed language.
    static constexpr const char* LanguageItemButton = "LanguageItemButton";

    engine::GameObject* MainContainer = nullptr;
    engine::GameObject* LanguageContainer = nullptr;
    engine::GameObject* LanguageDataListComponent = nullptr;
    engine::Image* SoundEffectsButtonBG = nullptr;
    engine::Text* SoundEffectsButtonLabel = nullptr;
    engine::Image* MusicButtonBG = nullptr;
    engine::Text* MusicButtonLabel = nullptr;
    engine::Image* GPGSignInButtonBG = nullptr;
    engine::Text* GPGSignInButtonLabel = nullptr;
    engine::GameObject* LoginOptions = nullptr;
    engine::GameObject* LocalizationOptions = nullptr;
    engine::GameObject* RightContainer = nullptr;
    // Background colour for a switch that is on and for sign-in while not connected; Bindings
    // replaces the white with the template's colour.
    engine::Color _buttonColor = engine::Color::White();
    int increment = 0;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void ShowMainContainer();
    void ShowLanguageContainer();
    void OnClickBackButton() override;
    void OnClickSoundEffectsButton();
    void OnClickMusicButton();
    void OnClickGPGSignInButton();
    void OnClickPrivacyPolicyButton();
    void OnClickFeedbackButton();
    void OnClickLanguageButton();
    void OnSelectLanguage(int languageIndex);
    void _RefreshMusicButton();
    void _RefreshSoudEffectsButton();
    void _RefreshGPGSignInButton();

    // Developer panel.
    void OnClickResetButton();
    void OnClickSaveButton();
    void OnClickSimulateButton();
    void OnClickTest2Button();
    void OnClickUnlockBomberButton();
    void OnClickCloudButton();
    void OnClickRestartAppButton();

    static engine::UIBindings Bindings(SettingsWindowCtrl* self);

protected:
    void Awake() override;
    void OnDestroy() override;
};
