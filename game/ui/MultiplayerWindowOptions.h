#pragma once

#include "ui/ClosableWindowCtrl.h"

// The multiplayer result window's options: whether the player won.
struct ResultWindowMultiplayerOptions : ClosableWindowOptions {
    bool victory = false;
};
