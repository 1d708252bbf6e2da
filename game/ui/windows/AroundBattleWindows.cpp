/*
 * Registers the window classes used around the battles, together with the item buttons and
 * components that belong inside them, through RegisterWindowClass. Each is entered under a string
 * equal to its class name, which is what a template refers to.
 */
#include "ui/windows/AroundBattleWindows.h"

#include "ui/windows/CustomBattleWindowCtrl.h"
#include "ui/windows/DailyRewardsWindowCtrl.h"
#include "ui/windows/OtherGamesWindowCtrl.h"
#include "ui/windows/ProfileWindowCtrl.h"
#include "ui/windows/RateAppWindowCtrl.h"
#include "ui/windows/SettingsWindowCtrl.h"
#include "ui/windows/TroopsWindowCtrl.h"
#include "ui/windows/UnitsStatsComponentCtrl.h"
#include "ui/windows/WindowBindings.h"

// The compiler does not compare a string with the type beside it. When a class is renamed, the
// string has to stay in step with what the template documents spell, or be changed in both places.
void RegisterAroundBattleWindows() {
    RegisterWindowClass<CustomBattleWindowCtrl>("CustomBattleWindowCtrl");
    // Item classes have entries of their own, next to the windows, because a template names them
    // separately from the window class at its root.
    RegisterWindowClass<CustomBattleWindowItemButtonCtrl>("CustomBattleWindowItemButtonCtrl");
    RegisterWindowClass<DailyRewardsWindowCtrl>("DailyRewardsWindowCtrl");
    RegisterWindowClass<SevenDaysRewardItemCtrl>("SevenDaysRewardItemCtrl");
    RegisterWindowClass<UnitsStatsComponentCtrl>("UnitsStatsComponentCtrl");
    RegisterWindowClass<UnitItemButtonCtrl>("UnitItemButtonCtrl");
    RegisterWindowClass<TroopsWindowCtrl>("TroopsWindowCtrl");
    RegisterWindowClass<BoosterContentsCtrl>("BoosterContentsCtrl");
    RegisterWindowClass<TruckWindowCtrl>("TruckWindowCtrl");
    RegisterWindowClass<ColorPickerComponentCtrl>("ColorPickerComponentCtrl");
    RegisterWindowClass<SettingsWindowCtrl>("SettingsWindowCtrl");
    RegisterWindowClass<LanguageItemButtonCtrl>("LanguageItemButtonCtrl");
    RegisterWindowClass<ProfileWindowCtrl>("ProfileWindowCtrl");
    RegisterWindowClass<FeedbackWindowCtrl>("FeedbackWindowCtrl");
    RegisterWindowClass<LoginWindowCtrl>("LoginWindowCtrl");
    RegisterWindowClass<RateAppWindowCtrl>("RateAppWindowCtrl");
    RegisterWindowClass<ShareAppWindowCtrl>("ShareAppWindowCtrl");
    RegisterWindowClass<SocialMediaWindowCtrl>("SocialMediaWindowCtrl");
    RegisterWindowClass<OtherGamesWindowCtrl>("OtherGamesWindowCtrl");
    RegisterWindowClass<FuelRewardAdWindowCtrl>("FuelRewardAdWindowCtrl");
    RegisterWindowClass<PVPWindowCtrl>("PVPWindowCtrl");
}
