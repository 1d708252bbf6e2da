#pragma once

#include <memory>
#include <string>

#include "data/TextRecords.h"
#include "engine/ui/UITemplate.h"
#include "ui/ClosableWindowCtrl.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// The entry of multiplayer: the local-network lobby and, in development builds, a quick game
// against the simulated opponent.
class MultiplayerWindowCtrl : public ClosableWindowCtrl {
public:
    static inline MultiplayerWindowCtrl* instance = nullptr;
    engine::GameObject* NPCButton = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void OnClickNPCButton();
    void OnClickLocalGameButton();
    void OnClickHomeButton() override;
    void OnClickBackButton() override;

    static engine::UIBindings Bindings(MultiplayerWindowCtrl* self);

protected:
    void OnDestroy() override;
};

// A player's badge: the name and a picture that turns green for a present player or a winner.
class UserComponentCtrl : public engine::Component {
public:
    engine::Text* NameText = nullptr;
    engine::Image* ProfilepicComponentImage = nullptr;
    engine::GameObject* WinnerElements = nullptr;
    // The name's "searching" animation runs while no player is shown.
    bool nameAnimationOn = false;
    int blinks = 0;

    void SetUser(const Data::UserData* user);
    void BlinkOnce();
    void SetAsWinner(bool isTrue);
    const Data::UserData& User() const { return _user; }

    // Adds the badge to a template node holding "Name", "Picture" and optionally "Winner".
    static UserComponentCtrl* Attach(engine::GameObject* node);

protected:
    void Awake() override;

private:
    Data::UserData _user;
};

namespace MultiplayerWindows {

// Registers the lobby windows' classes for their templates.
void Register();
// The windows that led to a multiplayer battle close when it starts; its result window
// ("ResultWindowMultiplayer", of the battle's windows) closes on a restart.
void CloseLobbyWindows();
void CloseResultWindow();

}  // namespace MultiplayerWindows
