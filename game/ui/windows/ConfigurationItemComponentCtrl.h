#pragma once

// The unit stat bar of the troops and booster windows. Declared here with the stat kinds that the
// stat-at-level rule takes; the window issue builds the rest.
class ConfigurationItemComponentCtrl {
public:
    enum class Type { DAMAGE = 0, HEALTH = 1, RANGE = 2, SPEED = 3, DURATION = 4 };
};
