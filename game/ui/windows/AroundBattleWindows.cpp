#include "ui/windows/AroundBattleWindows.h"

#include "ui/windows/CustomBattleWindowCtrl.h"
#include "ui/windows/DailyRewardsWindowCtrl.h"
#include "ui/windows/WindowBindings.h"

void RegisterAroundBattleWindows() {
    RegisterWindowClass<CustomBattleWindowCtrl>("CustomBattleWindowCtrl");
    RegisterWindowClass<CustomBattleWindowItemButtonCtrl>("CustomBattleWindowItemButtonCtrl");
    RegisterWindowClass<DailyRewardsWindowCtrl>("DailyRewardsWindowCtrl");
    RegisterWindowClass<SevenDaysRewardItemCtrl>("SevenDaysRewardItemCtrl");
}
