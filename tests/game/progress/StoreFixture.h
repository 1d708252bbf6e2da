#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/SceneController.h"
#include "data/Items.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/TempFolder.h"
#include "game/battle/SceneControllerBuilder.h"
#include "progress/StoreClock.h"
#include "progress/UtilsStore.h"
#include "support/EngineTest.h"

namespace storetest {

// Units of the fixture's ground roster in slot order: unlock rank, vehicle, hire cost.
struct Unit {
    int id;
    int unlockRank;
    bool isVehicle = false;
    bool hireCost = false;
};

// The ground roster: eleven units open at rank 1 (the gas mask 68 among them), then units that
// need rank 5 or a flag.
inline const std::vector<Unit> kGround = {
    {56, 1},
    {58, 1},
    {57, 1},
    {59, 1},
    {60, 1},
    {68, 1},
    {74, 1},
    {75, 1},
    {90, 1},
    {297, 5},
    {348, 5},
    {408, 5},
    {410, 5},
    {696, 5},
    {697, 5},
    {411, 5, false, true},
    {295, 3, true, true},
    {250, 1, false, true},
};
inline const std::vector<Unit> kAir = {{141, 1}, {647, 3}};

inline constexpr int kInitialCash = 500;
inline constexpr int kInitialCoins = 50;
inline constexpr int kInitialFuel = 20;
inline constexpr float kFuelProductionTime = 90.0f;  // a full tank: 20 x 90 = 1800 s

inline Data::MarketItemData List(int id, const std::vector<int>& ids) {
    Data::MarketItemData list;
    list.itemId = id;
    for (std::size_t i = 0; i < ids.size(); ++i)
        list.items.Add(ids[i], static_cast<int>(i));
    return list;
}

// A configuration built in code: resources, ten ranks 100 xp apart, the two rosters, ten unit
// levels, three locations, the booster list 451, two map offers and one boss.
inline void FillConfig(Items& items) {
    auto resource = [&](int id, int initial, int max, float productionTime) {
        Data::ResourceItemData r;
        r.itemId = id;
        r.initialCount = initial;
        r.max = max;
        r.productionTime = productionTime;
        items._resourceItems->push_back(r);
    };
    resource(272, kInitialCash, 0, 0);
    resource(148, kInitialCoins, 0, 0);
    resource(257, kInitialFuel, 20, kFuelProductionTime);
    for (int rank = 0; rank < 10; ++rank) {
        Data::PlayerLevelItemData level;
        level.itemId = 1000 + rank;
        level.requiredXP = rank * 100;
        items._playerLevelItems->push_back(level);
    }
    std::vector<int> ground, air;
    auto addUnits = [&](const std::vector<Unit>& units, std::vector<int>& ids) {
        for (const Unit& u : units) {
            Data::SceneItemData s;
            s.itemId = u.id;
            s.unlockRank = u.unlockRank;
            s.isVehicle = u.isVehicle;
            s.npcUnlockRank = u.unlockRank;
            if (u.hireCost) s.hireCost = Data::CostData{148, 100};
            items._sceneItems->push_back(s);
            ids.push_back(u.id);
        }
    };
    addUnits(kGround, ground);
    addUnits(kAir, air);
    items._marketItems->push_back(List(159, ground));
    items._marketItems->push_back(List(645, air));
    items._marketItems->push_back(List(451, {649, 650, 651, 711}));
    items._marketItems->push_back(List(308, {3001, 3002}));
    items._marketItems->push_back(List(223, {226}));
    for (int level = 1; level <= 10; ++level) {
        Data::UnitLevelItemData l;
        l.itemId = 2000 + level;
        l.level = level;
        l.unlockRank = level;  // level L needs rank L
        items._unitLevelItems->push_back(l);
    }
    for (int level = 1; level <= 3; ++level) {
        Data::UnitLevelItemData l;
        l.itemId = 2100 + level;
        l.level = level;
        items._bossLevelItems->push_back(l);
    }
    Data::BossItemData boss;
    boss.itemId = 226;
    boss.linkedUnit = 255;
    boss.levelUnlocks.Add(2101, 4);
    items._bossItems->push_back(boss);
    auto location = [&](int id, Data::LocationType type, const char* field, int start, int end) {
        Data::LocationItemData l;
        l.itemId = id;
        l.locationType = type;
        l.storeField = field;
        l.startMisison = start;
        l.endMission = end;
        items._locationItems->push_back(l);
    };
    location(445, Data::LocationType::LOCATION_1, "campaign_wins", 1, 100);
    location(448, Data::LocationType::GALLIPOLI, "gallipoli_wins", 101, 200);
    location(449, Data::LocationType::SOMME, "somme_wins", 201, 300);
    for (int offer : {3001, 3002}) {
        Data::ShopItemData shop;
        shop.itemId = offer;
        shop.id = std::to_string(offer - 3000);
        items._shopItems->push_back(shop);
    }
}

// Preferences in a fresh folder, the fixture configuration, a pinned clock, the live store
// selected; no store created yet.
class StoreTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Open(folder.Path());
        FillConfig(items);
        StoreClock::SetNowForTests(StoreClock::FromCivil(2024, 6, 1, 12, 0, 0));
        Utils::_SelectStoreForTests(true);
    }
    void TearDown() override {
        Utils::_SelectStoreForTests(true);
        StoreClock::SetNowForTests(std::nullopt);
        engine::Prefs::Close();
        EngineTest::TearDown();
    }

    // The preferences as another run would see them: saved, closed and opened again.
    void Reopen() {
        engine::Prefs::Close();
        engine::Prefs::Open(folder.Path());
    }

    SceneController* AddBattleManager(bool purchaseSlot, bool adsSlot) {
        auto* battle = engine::GameObject::Create("battle")->AddComponent<SceneController>();
        SceneControllerBuilder(battle).SlotUnlocks(purchaseSlot, adsSlot);
        return battle;
    }

    testing_storage::TempFolder folder;
    Items items;
};

}  // namespace storetest
