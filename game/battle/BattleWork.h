#pragma once

#include "engine/core/Component.h"

// Host of everything a battle starts (timers, named calls, routines). It lives on its own object
// for one battle; destroying the object ends all of it.
class BattleWork : public engine::Component {};
