/*
 * Prepares the configuration's record lists for use by running Init on each of their records.
 */
#include "data/AppConfig.h"

namespace {

template <class T>
void InitList(RecordList<T>& list) {
    // An absent list becomes an empty one, so the loop below and later readers have a list to
    // walk.
    if (!list) list = NewRecordList<T>();
    for (auto& record : *list)
        record.Init();
}

}  // namespace

// A list left out here would get neither step.
void AppConfig::Init() {
    InitList(resourceItems);
    InitList(boosterPackItems);
    InitList(booster2xAttackLevelItems);
    InitList(booster2xProductionLevelItems);
    InitList(boosterShieldLevelItems);
    InitList(playerLevelItems);
    InitList(unitLevelItems);
    InitList(bossLevelItems);
    InitList(sceneItems);
    InitList(missionsItems);
    InitList(tutorialItems);
    InitList(marketItems);
    InitList(dailyRewardItems);
    InitList(localNotificationItems);
    InitList(dialogueItems);
    InitList(bossItems);
    InitList(locationItems);
    InitList(projectileItems);
    InitList(shopItems);
    InitList(achievementItems);
    InitList(crateItems);
    InitList(otherGamesItems);
}
