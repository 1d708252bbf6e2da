/*
 * Each component here does its work once, in Start, to show or log information: the ids of the
 * configuration records, the app version, or the text of a label. They share no state and do not
 * call one another, and where the configuration or the label is missing, Start does nothing.
 */
#include "services/DeveloperLabels.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace {

// Works for any record type with an itemId, and a list that is not set logs nothing. A record with
// id 3 in bossItems gives "bossItems ID: 3".
template <class T>
void LogIds(const RecordList<T>& list, const char* label) {
    if (!list) return;
    for (const T& record : *list)
        engine::Log::Info(std::string(label) + " ID: " + std::to_string(record.itemId));
}

}  // namespace

void AccessAppConfig::Start() {
    if (appConfig == nullptr) return;
    const AppConfig& c = *appConfig;
    LogIds(c.achievementItems, "achievementItemsItem");
    LogIds(c.booster2xAttackLevelItems, "booster2xAttackLevelItems");
    LogIds(c.booster2xProductionLevelItems, "booster2xProductionLevelItems");
    LogIds(c.boosterPackItems, "boosterPackItems");
    LogIds(c.boosterShieldLevelItems, "boosterShieldLevelItems");
    LogIds(c.bossItems, "bossItems");
    LogIds(c.bossLevelItems, "bossLevelItems");
    LogIds(c.crateItems, "crateItems");
    LogIds(c.dailyRewardItems, "dailyRewardItems");
    LogIds(c.dialogueItems, "dialogueItems");
    LogIds(c.localNotificationItems, "localNotificationItems");
    LogIds(c.locationItems, "locationItems");
    LogIds(c.marketItems, "marketItems");
    LogIds(c.missionsItems, "missionsItems");
    LogIds(c.otherGamesItems, "otherGamesItems");
    LogIds(c.playerLevelItems, "playerLevelItems");
    LogIds(c.projectileItems, "projectileItems");
    LogIds(c.resourceItems, "resourceItems");
    LogIds(c.tutorialItems, "tutorialItems");
    LogIds(c.unitLevelItems, "unitLevelItems");
}

void VersionPrint::Start() {
    if (VersionText != nullptr) VersionText->SetText(engine::Application::version);
}

void TT::Start() {
    const TextLabel* label = GetComponent<TextLabel>();
    if (label == nullptr) return;
    std::string text = label->GetText();
    // The text is a copy, so the label itself keeps its line breaks; A and B on two lines are
    // logged as AB.
    std::erase(text, '\n');
    engine::Log::Info(text);
}
