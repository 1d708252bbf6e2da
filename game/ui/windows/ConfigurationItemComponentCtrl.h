#pragma once

#include "data/Enums.h"

// The unit stat bar of the troops and booster windows. Its stat kinds are the stat-at-level rule's;
// the window issue builds the rest.
class ConfigurationItemComponentCtrl {
public:
    using Type = Data::LevelStatType;
};
