#pragma once

#include <functional>

#include "engine/core/Component.h"

// The missions window's shield offer: a rewarded ad buys a damage shield for the next battle.
class BattleShield : public engine::Component {
public:
    // The missions window's battle button, set by the window that carries the offer.
    std::function<void()> onClickBattleButton;

    void Onclickshield();
    void OnClickBattle();
};

// The result window's offers after a lost battle: a retry with a damage bonus, or 15 coins.
class NotEnoughCoinsStore : public engine::Component {
public:
    // Closes the result window that carries the offer; set by that window.
    std::function<void()> closeWindow;

    void OnClickWatchButton(bool value);
};
