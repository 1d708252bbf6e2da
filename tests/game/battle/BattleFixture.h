#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/AIController.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/SceneItemWalkHelperCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "data/AppConfig.h"
#include "data/Items.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Timers.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/TempFolder.h"
#include "game/battle/SceneControllerBuilder.h"
#include "presentation/BattleViewTemplates.h"
#include "presentation/SoundController.h"
#include "progress/LocalStore2.h"
#include "progress/StoreClock.h"
#include "progress/UtilsStore.h"
#include "support/EngineTest.h"
#include "ui/UIController.h"
#include "ui/windows/CollectRewardsWindowCtrl.h"
#include "ui/windows/GameOverlayWindowCtrl.h"

namespace battletest {

inline std::string ReadAsset(const std::string& name) {
    std::ifstream in(std::string(MUDFRONT_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Records what the battle asks of the UI facade.
struct RecordingUI : UIController {
    int mainMenuOpened = 0;
    std::vector<int> loadingWindows;
    int hudOpened = 0;
    int hudClosed = 0;
    std::vector<bool> results;
    int collectWindows = 0;
    void ShowMainMenuWindow() override { ++mainMenuOpened; }
    void ShowMissionLoadingWindow(int mission) override { loadingWindows.push_back(mission); }
    void OnMissionLoaded() override { ++hudOpened; }
    void OnMissionUnloaded() override { ++hudClosed; }
    void ShowResultWindow(bool victory) override { results.push_back(victory); }
    void ShowCollectRewardsWindow() override { ++collectWindows; }

    std::vector<std::pair<std::string, float>> messages;
    struct LogLine {
        std::string text;
        LogColor color;
        bool topPriority;
    };
    std::vector<LogLine> logs;
    void ShowMessageWindow(const std::string& message, float autoCloseTime) override {
        messages.emplace_back(message, autoCloseTime);
    }
    void ShowMessageLog(const std::string& message, LogColor color, bool topPriority) override {
        logs.push_back({message, color, topPriority});
    }
};

// Records what the battle asks of the HUD.
struct RecordingHud : GameOverlayWindowCtrl {
    int allButtonCooldowns = 0;
    std::vector<int> buttonCooldowns;
    std::vector<int> armed;
    std::vector<engine::Vector3> targets;
    int targetsHidden = 0;
    int boosterRefreshes = 0;
    int moraleRefreshes = 0;
    int artilleryModes = 0;
    int artilleryExits = 0;
    void StartProgressForAllItemButtons() override { ++allButtonCooldowns; }
    void StartProgressForItemButton(int itemId) override { buttonCooldowns.push_back(itemId); }
    void ReadyDragAndDropUnit(int itemId) override { armed.push_back(itemId); }
    void ShowTargetItem(engine::Vector3 position, bool) override { targets.push_back(position); }
    void HideTargetItem() override { ++targetsHidden; }
    void RefreshBoosterPackButtons() override { ++boosterRefreshes; }
    void RefreshMorale() override { ++moraleRefreshes; }
    void OnArtilleryMode() override { ++artilleryModes; }
    void OnExitArtilleryMode() override { ++artilleryExits; }
};

// The pending count of an item in an earned map (0 when the map or the item is absent).
inline int PendingCount(const std::optional<SceneController::RewardMap>& earned, int itemId) {
    if (!earned) return 0;
    const auto it = earned->find(itemId);
    return it != earned->end() ? it->second : 0;
}

// A configuration record changed for one test (the fixture's Items is rebuilt for every test).
template <class T>
T& Edit(const T* record) {
    EXPECT_NE(record, nullptr);
    return const_cast<T&>(*record);
}

struct RecordingSound : SoundController {
    std::vector<std::string> played;
    engine::AudioSource* PlaySoundEffect(const std::string& name, bool, float) override {
        played.push_back(name);
        return nullptr;
    }
};

// A collection window that credits nothing but clears the pending maps, as the real one does.
struct CreditingWindow : CollectRewardsWindowCtrl {
    int stopped = 0;
    void StopImmediate() override {
        ++stopped;
        SceneController::instance->ClearEarnedRewards();
    }
};

// The battle manager with the opponent's trench decision recorded.
struct TestManager : SceneController {
    std::vector<std::pair<int, int>> decisions;
    // Off: the opponent's own trench decisions run too.
    bool onlyRecordDecisions = true;
    void MakeDecisionForBunchEnemy(int bunchId, int trenchIndex) override {
        decisions.emplace_back(bunchId, trenchIndex);
        if (!onlyRecordDecisions) SceneController::MakeDecisionForBunchEnemy(bunchId, trenchIndex);
    }
};

// The shipped content, a live progress store in a fresh folder, the battle templates and a main
// scene with the battle manager, the UI facade and the sound manager.
class BattleTest : public EngineTest {
protected:
    static void SetUpTestSuite() {
        if (asset != nullptr) return;
        asset = new AppConfig();
        Items importer;
        std::string error;
        ASSERT_TRUE(importer.ImportConfig(ReadAsset("gameconfig.json"), *asset, error)) << error;
    }

    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Open(folder.Path());
        StoreClock::SetNowForTests(StoreClock::FromCivil(2024, 6, 1, 12, 0, 0));
        Utils::_SelectStoreForTests(true);
        items = std::make_unique<Items>();
        items->LoadConfigs(*asset, {});
        items->_missionConfig = ReadAsset("missionconfig.txt");
        store = std::make_unique<LocalStore2>();
        BattleViewTemplates::Register();
        engine::GameObject* main = engine::GameObject::Create("Main");
        ui = main->AddComponent<RecordingUI>();
        sound = main->AddComponent<RecordingSound>();
        manager = main->AddComponent<TestManager>();
    }

    void TearDown() override {
        engine::Runtime::Reset();
        store.reset();
        items.reset();
        StoreClock::SetNowForTests(std::nullopt);
        engine::Prefs::Close();
        EngineTest::TearDown();
    }

    // Start-up for a player who has played the first tutorial: the main menu opens.
    void InitReturningPlayer() {
        store->MarkTutorialAsPlayed(112);
        manager->Init();
    }

    StageItemBaseCtrl* Stage() const { return manager->stage; }
    WaypointsHelperCtrl* Path() const { return manager->stage->WaypointsHelper; }

    float TrenchX(int t) const { return Path()->Trenches[t]->transform.Position().x; }

    // A unit standing in trench t of its side, as a stationary unit would.
    SceneItemBaseCtrl* PlaceInTrench(int itemId, bool isEnemy, int t, int bunchId) {
        SceneItemBaseCtrl* unit =
            manager->AddSceneItem(itemId, "", isEnemy, Path()->Trenches[t]->transform.Position());
        EXPECT_NE(unit, nullptr);
        unit->bunchId = bunchId;
        return unit;
    }

    int LiveUnits() const {
        return manager->userUnitsPooler.ActiveCount() + manager->enemyUnitsPooler.ActiveCount();
    }

    static inline AppConfig* asset = nullptr;
    testing_storage::TempFolder folder;
    std::unique_ptr<Items> items;
    std::unique_ptr<LocalStore2> store;
    RecordingUI* ui = nullptr;
    RecordingSound* sound = nullptr;
    TestManager* manager = nullptr;
};

}  // namespace battletest
