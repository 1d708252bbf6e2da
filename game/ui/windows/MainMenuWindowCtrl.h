#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/UITemplate.h"
#include "ui/ClosableWindowCtrl.h"
#include "ui/EventSubscriptions.h"

// The hub of the meta-game: profile, the menu's navigation buttons (shown as the player's progress
// grows), the settings panel. One reused window ("main_menu_window").
class UIController;

class MainMenuWindowCtrl : public ClosableWindowCtrl {
public:
    static inline MainMenuWindowCtrl* instance = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    // The menu never leaves by the back action.
    void OnClickBackButton() override { Refresh(); }

    void Refresh();
    void RefreshUserProfile();
    void RefreshOtherGamesButton();
    void ShowMenuPanel();
    void ShowSettingsPanel();
    void SettingClosePanel();
    void ResourcePanel(bool isTrue);

    // Followed from the progress store and the battle's fuel (also without a template).
    void RefreshPlayerProfile();
    void RefreshFuel();
    int shownRank = 0;
    int shownFuel = 0;

    bool isInitialized = false;

    static engine::UIBindings Bindings(MainMenuWindowCtrl* self);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Closes the menu, then opens a full-screen window through its opener.
    void _Leave(const std::function<void(UIController&)>& open);
    // The first game of the cross-promotion list not yet clicked, or -1.
    static int _PromotedGameId();

    EventSubscriptions _events;
};
