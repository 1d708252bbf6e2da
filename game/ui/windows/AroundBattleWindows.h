#pragma once

// Registers the template classes of the custom battle, daily rewards, troops, boosters, truck,
// settings, profile, feedback, rate, share, follow and other-games windows.
void RegisterAroundBattleWindows();
