#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class SceneItemBaseCtrl;

// The UI facade of the main scene, reached through `instance`. The windows arrive with the UI
// layer; the battle's calls are virtual so that a battle can be run and observed without them.
class UIController : public engine::Component {
public:
    static inline UIController* instance = nullptr;

    // Raised by the progress store after the count is stored and saved.
    engine::Event<> OnChangeXPCountEvent;
    engine::Event<> OnChangeCashCountEvent;
    engine::Event<> OnChangeCoinCountEvent;
    engine::Event<> OnChangeFuelCountEvent;

    virtual void ShowMainMenuWindow() {}
    virtual void ShowMissionLoadingWindow(int /*mission*/) {}
    // Opens the battle HUD.
    virtual void OnMissionLoaded() {}
    // Closes the battle HUD.
    virtual void OnMissionUnloaded() {}
    virtual void ShowResultWindow(bool /*victory*/) {}
    virtual void ShowCollectRewardsWindow() {}
    virtual void ShowOverlayMessageWindow(const std::string& /*message*/, float /*autoCloseTime*/) {}
    virtual void OnUnitReachedTrench(SceneItemBaseCtrl* /*unit*/) {}

protected:
    void Awake() override;
    void OnDestroy() override;
};
