#pragma once

#include <string>

#include "ui/UIBehaviour.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// A multiplayer name plate of the battle HUD: a player's name and a "ready" label.
class JoinedUserComponentCtrl : public UIBehaviour {
public:
    engine::Text* NameText = nullptr;
    engine::GameObject* ReadyLabel = nullptr;

    // Shows the name and hides the ready label.
    void SetName(const std::string& name);
    void SetReady(bool isReady);
};
