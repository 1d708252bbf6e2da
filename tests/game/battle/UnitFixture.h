/*
 * Gives battle tests a scene whose unit and projectile records they can change, with recorders for
 * looping sounds and camera shakes. SetUp runs the base fixture, gives the shared configuration
 * its own copies of both record lists, loads that copy into the item store and only then
 * initialises the player. A test next calls StartOnLine to load a custom campaign on a text
 * layout, and Spawn to put units on the path by record id. Records may also be edited between
 * StartOnLine and Spawn, since the lists are held through shared pointers.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/BattleWork.h"
#include "battle/ProjectileCtrl.h"
#include "battle/SceneItemAttackHelperCtrl.h"
#include "battle/SceneItemSpecialHelperCtrl.h"
#include "engine/storage/Prefs.h"
#include "presentation/CameraController.h"
#include "presentation/SceneItemRenderHelperCtrl.h"

namespace battletest {

// Counts the looping sources that are still playing.
struct LoopingSound : RecordingSound {
    int nextSource = 0;
    std::vector<int> playing;
    int PlayLoopingSoundEffect(const std::string&, float) override {
        // Ids are incremented before use, so the first source is 1 and 0 is not handed out.
        playing.push_back(++nextSource);
        return nextSource;
    }
    void StopSound(int source) override { std::erase(playing, source); }
};

struct CountingCamera : CameraController {
    int shakes = 0;
    void ShakeCamera(float amount, float duration, float delay) override {
        ++shakes;
        // Counts the call, then forwards it unchanged, so the base camera still reacts.
        CameraController::ShakeCamera(amount, duration, delay);
    }
};

// The battle fixture on a private copy of the unit and projectile records, so a test may add or
// change records; a custom battle on a layout line is started by StartOnLine.
class UnitTest : public BattleTest {
protected:
    static constexpr int kProbe = 9001;  // first id of the test's own unit records

    void SetUp() override {
        BattleTest::SetUp();
        editable = *asset;
        // Assigning the configuration copies only the shared pointers. Without new vectors, a
        // test's edits would reach the records behind the shared asset and leak into other tests.
        editable.sceneItems = std::make_shared<std::vector<Data::SceneItemData>>(*asset->sceneItems);
        // Room for 64 more records keeps references returned by Edit and AddUnit valid while a
        // test adds units; growing past that would move the vector's storage.
        editable.sceneItems->reserve(editable.sceneItems->size() + 64);
        editable.projectileItems =
            std::make_shared<std::vector<Data::ProjectileItemData>>(*asset->projectileItems);
        editable.projectileItems->reserve(editable.projectileItems->size() + 16);
        items = std::make_unique<Items>();
        items->LoadConfigs(editable, {});
        items->_missionConfig = ReadAsset("missionconfig.txt");
        engine::GameObject* extras = engine::GameObject::Create("Extras");
        loops = extras->AddComponent<LoopingSound>();
        camera = extras->AddComponent<CountingCamera>();
        InitReturningPlayer();
    }

    void StartOnLine(const std::string& line) {
        manager->LoadCustomCampaign(Data::Difficulty::EASY, Data::MapLength::MEDIUM,
                                    Data::AISetting::BALANCED, 0, {56}, false, false, 150, "", line);
        // Reset after the campaign is loaded and before OnMissionLoaded, so the mission starts
        // from default counts whatever the load left there.
        Stage()->stationaryUnitCounts = {};
        manager->OnMissionLoaded();
    }

    Data::SceneItemData& Edit(int itemId) {
        for (Data::SceneItemData& record : *editable.sceneItems)
            if (record.itemId == itemId) return record;
        // An unknown id fails the test without stopping it; the first record is returned only so
        // that the reference is valid.
        ADD_FAILURE() << "no record " << itemId;
        return editable.sceneItems->front();
    }

    // A plain record: attackable, health 1000, no attack, standing still.
    Data::SceneItemData& AddUnit(int itemId) {
        Data::SceneItemData record;
        record.itemId = itemId;
        record.name = "Probe" + std::to_string(itemId);
        record.healthPoints = record.healthPointsMax = 1000;
        record.isAttackableByUnits = true;
        record.isAttackableByGas = true;
        record.destroyAfterKill = true;
        record.crossBorder = true;
        editable.sceneItems->push_back(record);
        return editable.sceneItems->back();
    }

    Data::ProjectileItemData& AddProjectile(int itemId, float speed, float height, float entryTime) {
        Data::ProjectileItemData record;
        record.itemId = itemId;
        record.prefabName = "Projectile_Shell";
        record.speed = speed;
        record.height = height;
        record.entryTime = entryTime;
        record.alignWithDirection = true;
        editable.projectileItems->push_back(record);
        return editable.projectileItems->back();
    }

    float GroundY() const { return Path()->StartPoint->transform.Position().y; }

    SceneItemBaseCtrl* Spawn(int itemId, bool isEnemy, float x) {
        SceneItemBaseCtrl* unit = manager->AddSceneItem(itemId, "", isEnemy, {x, GroundY(), 0.0f});
        EXPECT_NE(unit, nullptr);
        // Ends the shield at once, so tests need not wait for it. A null unit is reported as a
        // failure and still returned.
        if (unit != nullptr) unit->initialShieldEnded = true;
        return unit;
    }

    // Removes the random spread of speed and reload time.
    static void NoSpread(SceneItemBaseCtrl* unit) {
        // The zero has to be in place before SetParent and Init run again, because those calls
        // take it up.
        unit->randomParameter = 0.0f;
        unit->WalkHelper->SetParent(unit);
        unit->AttackHelper->Init();
    }

    AppConfig editable;
    LoopingSound* loops = nullptr;
    CountingCamera* camera = nullptr;
};

}  // namespace battletest
