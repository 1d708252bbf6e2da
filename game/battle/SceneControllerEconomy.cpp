// The battle manager's payments, the battle currencies, fuel, boosters and the purchases paid here.
#include <algorithm>

#include "battle/BattleData.h"
#include "battle/BattleEvents.h"
#include "battle/BattleWork.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "data/ItemIds.h"
#include "data/Truncate.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

using engine::Vector3;

namespace {

using Booster = Data::BoosterPackItemIDs;

// Handles the payments, incomes and purchases around a battle. UseCost is the gate: it either
// takes the full price and returns true or refuses and leaves the balance alone. Courage and rage
// are held in _economy and written through setters that raise their events, while BattleData keeps
// coins, cash and fuel. Courage arrives by a repeating call on the BattleWork object, fuel by a
// timer that books whole units for the time passed. A booster uses up a stored item, sets a flag
// and may start an effect; a timer drops the flag. Hires and upgrades check the record, pay, and
// then store the result.
constexpr int kBoosterMaxLevel = 10;

void ShowMessage(const std::string& text) {
    BattleEvents::OnMessage.Raise(text, 2.0f);
}

void RefreshBoosterButtons() {
    BattleEvents::OnBoosterButtonsChanged.Raise();
}

void PlayUpgradeSound() {
    BattleEvents::OnSound.Raise("upgrade", false, 1.0f);
}

int ResourceMax(int resourceId) {
    const Data::ResourceItemData* record = BattleData::GetResourceItem(resourceId);
    // A resource without a record has a limit of 0, so rage gained from kills would be clamped to
    // 0.
    return record != nullptr ? record->max : 0;
}

}  // namespace

// ---- Currencies ----

void SceneController::SetCurrentCouragePoints(int value) {
    // Stored before the event, so listeners read the new value. No limit is applied here; the
    // income code clamps for itself.
    _economy.currentCouragePoints = value;
    OnChangeCouragePointsCountEvent.Raise();
}

void SceneController::SetCurrentRagePoints(int value) {
    _economy.currentRagePoints = value;
    OnChangeRagePointsEvent.Raise();
}

bool SceneController::IsCostAvailable(int costType, int cost) const {
    // Refuses the same negative prices as UseCost. Otherwise this is a plain query: nothing is
    // paid or shown, and a balance equal to the price is enough.
    if (cost < 0) return false;
    switch (costType) {
        case Data::Ids::COINS:
            return BattleData::GetCoinCount() >= cost;
        case Data::Ids::COURAGE:
            return _economy.currentCouragePoints >= cost;
        case Data::Ids::RAGE:
            return _economy.currentRagePoints >= cost;
        case Data::Ids::CASH:
            return BattleData::GetCashCount() >= cost;
        default:
            // Fuel is paid only by UseCost, never offered as affordable.
            return false;
    }
}

bool SceneController::UseCost(int costType, int cost) {
    // A negative price would be a gift.
    if (cost < 0) {
        engine::Log::Warning("UseCost: refused the negative price " + std::to_string(cost) + " of type " +
                             std::to_string(costType));
        return false;
    }
    switch (costType) {
        case Data::Ids::COINS: {
            const int coins = BattleData::GetCoinCount();
            if (coins < cost) {
                // Too few coins raise an event, and missing fuel or cash shows a message. Courage
                // and rage refuse without a sign.
                BattleEvents::OnLowCoins.Raise();
                return false;
            }
            BattleData::SetCoinCount(coins - cost);
            return true;
        }
        case Data::Ids::COURAGE:
            if (_economy.currentCouragePoints < cost) return false;
            SetCurrentCouragePoints(_economy.currentCouragePoints - cost);
            // Of all the currencies, only courage counts towards the battle's expense total.
            _war.totalExpense += cost;
            return true;
        case Data::Ids::RAGE:
            if (_economy.currentRagePoints < cost) return false;
            SetCurrentRagePoints(_economy.currentRagePoints - cost);
            return true;
        case Data::Ids::FUEL: {
            const int fuel = BattleData::GetFuelCount();
            if (fuel < cost) {
                ShowMessage("No Fuel!");
                return false;
            }
            BattleData::SetFuelCount(fuel - cost);
            // Called after the count is lowered, since StartRefillFuel does nothing while the
            // stock is at its maximum.
            StartRefillFuel();
            return true;
        }
        case Data::Ids::CASH: {
            const int cash = BattleData::GetCashCount();
            if (cash < cost) {
                ShowMessage("No Cash!");
                return false;
            }
            BattleData::SetCashCount(cash - cost);
            return true;
        }
        default:
            return false;
    }
}

void SceneController::StartRefillMoney() {
    const Data::ResourceItemData* courage = BattleData::GetResourceItem(Data::Ids::COURAGE);
    // A production time of 0 or less gives no usable interval for the repeating call.
    if (courage == nullptr || courage->productionTime <= 0.0f) {
        engine::Log::Warning("Courage income needs a courage record with a production time above 0");
        return;
    }
    BattleWork* work = GetBattleWork();
    // Cancels a running income first, so a second start doesn't pay twice per period.
    work->CancelInvoke("_RefillMoney");
    work->RegisterInvokable("_RefillMoney", [this] { _RefillMoney(); });
    // The first income comes without delay, the next ones after each production time.
    work->InvokeRepeating("_RefillMoney", 0.0f, courage->productionTime);
}

void SceneController::_RefillMoney() {
    const Data::ResourceItemData* courage = BattleData::GetResourceItem(Data::Ids::COURAGE);
    if (courage == nullptr) return;
    SetCurrentCouragePoints(_economy.currentCouragePoints +
                            courage->productionRate * (_boosters.isProduction2XBoosterPackActive ? 2 : 1));
    // With 95 points, a rate of 5, the 2x booster and a maximum of 100, the sum 105 ends as 100.
    // The inner max keeps the upper bound from falling below 0, since std::clamp requires ordered
    // bounds.
    SetCurrentCouragePoints(std::clamp(_economy.currentCouragePoints, 0, std::max(0, courage->max)));
}

void SceneController::StopRefillMoney() {
    // Works on the stored object and does nothing if it is gone.
    if (engine::GameObject* object = _battleWorkObject.Get())
        object->GetComponent<BattleWork>()->CancelInvoke("_RefillMoney");
}

void SceneController::GainResourceFromUnit(SceneItemBaseCtrl* unit) {
    if (unit == nullptr || unit->itemData == nullptr) return;
    _economy.lastGainedUnit = unit;
    const Data::SceneItemData& record = *unit->itemData;
    // Resources and amounts are paired by index and the shorter list decides: 3 resources with 2
    // amounts give 2 entries.
    const std::size_t count = std::min(record.gainResources.size(), record.gainResourceCounts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int amount = record.gainResourceCounts[i];
        switch (record.gainResources[i].itemId) {
            case Data::Ids::RAGE:
                // Rage is credited at once and held between 0 and its maximum.
                SetCurrentRagePoints(_economy.currentRagePoints + amount);
                SetCurrentRagePoints(
                    std::clamp(_economy.currentRagePoints, 0, std::max(0, ResourceMax(Data::Ids::RAGE))));
                break;
            case Data::Ids::COURAGE:
                // Courage from kills is only added to a running total here; the spendable points
                // don't change.
                _economy.gainedMoneyFromUnits += amount;
                break;
            default:
                break;
        }
    }
}

// ---- Fuel ----

void SceneController::CheckFuel() {
    _economy.fuelRefilling = false;
    // The old timer goes before anything else, because this method is reached both from the timer
    // and from StartRefillFuel, and one pending refill is enough.
    _fuelTimer.Cancel();
    const Data::ResourceItemData* record = BattleData::GetResourceItem(Data::Ids::FUEL);
    if (record == nullptr) {
        engine::Log::Warning("CheckFuel: no fuel record; no production");
        return;
    }
    const int max = record->max;
    int fuel = BattleData::GetFuelCount();
    // A full stock leaves here with no timer and no event.
    if (fuel >= max) return;
    // Below a second the arithmetic below would divide by zero and refill without end.
    if (!(record->productionTime >= 1.0f)) {
        engine::Log::Warning("CheckFuel: fuel production time below 1 s; no production");
        return;
    }
    const float period = record->productionTime;
    const int wholePeriod = Data::Truncate(period);
    const int elapsed = BattleData::GetFuelProductionTime();
    // Take a period of 300 s, 650 s elapsed, 1 fuel and a maximum of 5. Two units are produced,
    // fuel becomes 3, production restarts with 50 s already done, and the next unit is due in 3 *
    // 300 - 650 = 250 s.
    const int produced = Data::Truncate(static_cast<float>(elapsed) / period);
    if (produced > 0) {
        fuel = std::clamp(fuel + produced, 0, std::max(0, max));
        BattleData::SetFuelCount(fuel);
        // The remainder is handed on so that the part-finished unit keeps its progress. Once the
        // stock is full there is nothing left to produce.
        if (fuel < max) BattleData::StartFuelProduction(elapsed % wholePeriod);
    }
    // Widened to long long before the multiplication, so a long absence doesn't overflow int.
    const long long untilNext = static_cast<long long>(produced + 1) * wholePeriod - elapsed;
    if (untilNext > 0 && fuel < max) {
        _economy.fuelRefilling = true;
        // The timer runs once and calls this method again, which books the unit and sets the next
        // timer while there is room.
        _fuelTimer = engine::Timers::Register(
            static_cast<float>(untilNext), [this] { CheckFuel(); }, false, false, GetGameObject());
    }
    BattleEvents::OnFuelChanged.Raise();
}

void SceneController::StartRefillFuel() {
    const Data::ResourceItemData* record = BattleData::GetResourceItem(Data::Ids::FUEL);
    if (record == nullptr) return;
    // A running refill keeps its start, so the unit in production is not lost.
    if (_economy.fuelRefilling || BattleData::GetFuelCount() >= record->max) return;
    // Production must start from 0 before CheckFuel runs, or CheckFuel would count time from an
    // older start as finished fuel.
    BattleData::StartFuelProduction(0);
    CheckFuel();
    BattleEvents::OnFuelChanged.Raise();
}

// ---- Boosters ----

bool SceneController::UseBoosterPack(int itemId) {
    // The count is tested before the booster is used, so the stock isn't drawn on when it is
    // empty.
    if (BattleData::GetBoosterCount(itemId) <= 0) return false;
    BattleData::UseBooster(itemId);
    return true;
}

void SceneController::_SetBoosterFlag(int boosterId, bool isTrue) {
    switch (static_cast<Booster>(boosterId)) {
        case Booster::PRODUCTION_2X:
            _boosters.isProduction2XBoosterPackActive = isTrue;
            break;
        case Booster::SHIELD:
            isShieldBoosterPackActive = isTrue;
            break;
        case Booster::ATTACK_2X:
            isAttack2XBoosterPackActive = isTrue;
            break;
        case Booster::REINFORCEMENT:
            _boosters.isReinforcementBoosterPackActive = isTrue;
            break;
        case Booster::ARTILLERY_SUPPORT:
            _boosters.isArtillerySupportBoosterPackActive = isTrue;
            break;
        case Booster::MEDIC_KIT:
            _boosters.isMedicKitBoosterPackActive = isTrue;
            break;
        case Booster::TIME_FILLER:
            _boosters.isTimeFillerBoosterActive = isTrue;
            break;
        // A booster id without a flag changes nothing.
        default:
            break;
    }
}

bool SceneController::DropBoosterPacks(int itemId, std::function<void()> onSuccess) {
    // The item is used up first; with none left, no flag, effect or timer is started and onSuccess
    // isn't called.
    if (!UseBoosterPack(itemId)) {
        BattleEvents::OnMessageLog.Raise("No Items remaining !", {1.0f, 0.0f, 0.0f, 1.0f}, true);
        return false;
    }
    const Data::BoosterPackItemData* record = BattleData::GetBoosterPackItem(itemId);
    if (record != nullptr) BattleEvents::OnTrack.Raise(record->name);
    // Set before the effect starts, and cleared again by the timer armed below.
    _SetBoosterFlag(itemId, true);
    switch (static_cast<Booster>(itemId)) {
        case Booster::REINFORCEMENT:
            StartBoosterReinforcement();
            break;
        case Booster::ARTILLERY_SUPPORT:
            StartBoosterArtillerySupport();
            break;
        case Booster::MEDIC_KIT:
            StartBoosterMedicKit();
            break;
        default:
            break;
    }
    // A missing record gives a duration of 0. This time rules only the flag: the medic kit's
    // healing, for example, ends by its own timer.
    const float duration = record != nullptr ? record->prepareTime : 0.0f;
    ArmBoosterTimer(itemId, duration, [this, itemId] {
        _SetBoosterFlag(itemId, false);
        RefreshBoosterButtons();
    });
    RefreshBoosterButtons();
    // Called only after the flag, effect and timer are in place.
    if (onSuccess) onSuccess();
    return true;
}

void SceneController::StartBoosterReinforcement() {
    engine::Log::Info("StartBoosterReinforcement");
    std::vector<int> candidates = BattleData::GetMarketItems(159);
    // These four are taken out of the choice. Each search removes one entry, and an id that isn't
    // on the list is passed over.
    for (Data::SceneItemIDs excluded : {Data::SceneItemIDs::TRENCH_SHOTGUN, Data::SceneItemIDs::ARMORED_CAR,
                                        Data::SceneItemIDs::SMG_TROOPER, Data::SceneItemIDs::MINE}) {
        auto it = std::find(candidates.begin(), candidates.end(), static_cast<int>(excluded));
        if (it != candidates.end()) candidates.erase(it);
    }
    std::map<int, int> picked;
    // Drops up to four bunches with no unit type chosen more than twice. With a single candidate,
    // the second pick removes it and the loop ends after two drops.
    for (int i = 0; i < 4 && !candidates.empty(); ++i) {
        const int index = engine::Random::Range(0, static_cast<int>(candidates.size()));
        const int unitId = candidates[index];
        // The last argument makes the bunch free. DropBunchUnit still does nothing before the war
        // has started.
        DropBunchUnit(unitId, "", true);
        if (++picked[unitId] >= 2) candidates.erase(candidates.begin() + index);
    }
}

void SceneController::StartBoosterArtillerySupport() {
    engine::Log::Info("StartBoosterArtillerySupport");
    // The position is read once for both strikes: with x at 4 they fall at 4 and, a second later,
    // at 5, even if the front has moved by then.
    const float x = GetFrontUnitPosition(true);
    const float y = _GroundY();
    const int strike = static_cast<int>(Data::SceneItemIDs::ARTILLERY_AIR);
    AddSceneItem(strike, "", false, Vector3{x, y, 0.0f});
    // The values are captured by copy, because the locals are gone when the timer fires.
    StartBattleTimer(1.0f, [this, strike, x, y] {
        AddSceneItem(strike, "", false, Vector3{x + 1.0f, y, 0.0f});
    });
}

void SceneController::StartBoosterMedicKit() {
    engine::Log::Info("StartBoosterMedicKit");
    BattleWork* work = GetBattleWork();
    work->RegisterInvokable("BoosterMedicAction", [this] { BoosterMedicAction(); });
    // Healing starts after 1 s and repeats every 0.25 s until the 8 s timer cancels it, which
    // makes about 28 rounds of 5 points for a unit that qualifies throughout.
    work->InvokeRepeating("BoosterMedicAction", 1.0f, 0.25f);
    StartBattleTimer(8.0f, [this] {
        // The object is looked up when the timer fires, as it may have gone by then.
        if (engine::GameObject* object = _battleWorkObject.Get())
            object->GetComponent<BattleWork>()->CancelInvoke("BoosterMedicAction");
    });
}

void SceneController::BoosterMedicAction() {
    const std::vector<SceneItemBaseCtrl*>& units = userUnitsPooler.pooledItems;
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        SceneItemBaseCtrl* unit = *it;
        // The pool's list can also hold units that are no longer live, so each one is tested.
        if (!unit->IsLive() || unit->itemData == nullptr) continue;
        // Drag-and-drop items and vehicles get no healing, and a unit at 0 health isn't brought
        // back.
        if (unit->itemData->dragAndDrop || unit->itemData->isVehicle || unit->healthPoints <= 0) continue;
        unit->OnReceiveHealth(5.0f);
    }
}

SceneItemBaseCtrl* SceneController::CreateMoneyBonusItem(Vector3 position, std::function<void()> callback) {
    // Without a start point this is the default vector, and the minimum distance below is measured
    // from there.
    const Vector3 start = _StartPoint();
    if (position.x < start.x + 0.3f) {
        position = start;
        position.x += 0.5f;
    }
    SceneItemBaseCtrl* item =
        AddSceneItem(static_cast<int>(Data::SceneItemIDs::MONEY_BONUS_ITEM), "", false, position);
    // An empty callback is not subscribed, since calling an empty std::function throws.
    if (item != nullptr && callback) item->OnItemKilledEvent.Add(std::move(callback));
    return item;
}

// ---- Purchases ----

bool SceneController::HireTroop(int itemId) {
    const Data::SceneItemData* record = BattleData::GetSceneItem(itemId);
    // A unit without a hire price can't be hired, so the price below can be read without a further
    // test.
    if (record == nullptr || !record->hireCost.has_value()) return false;
    if (!UseCost(record->hireCost->costType, record->hireCost->cost)) return false;
    // The hire is stored before its rewards are added and then checked.
    BattleData::HireTroop(itemId);
    const RewardMap rewards(record->hireRewards.begin(), record->hireRewards.end());
    AddToEarnedRewards(&rewards);
    CheckAndUpdateEarnedRewards();
    return true;
}

bool SceneController::UpgradeItem(int itemId) {
    const int level = BattleData::GetItemLevel(itemId);
    // The highest level equals the number of level records, so an item at that level is refused
    // before any payment.
    if (level >= BattleData::GetUnitLevelCount()) return false;
    // The next level's record supplies both price and rewards: going from level 3 to 4 uses record
    // 4.
    const Data::UnitLevelItemData* next = BattleData::GetUnitLevelItem(level + 1);
    // A gap in the records is refused before UseCost, so the player doesn't pay for a level that
    // has no data.
    if (next == nullptr) {
        engine::Log::Warning("UpgradeItem: no unit level record " + std::to_string(level + 1));
        return false;
    }
    if (!UseCost(next->cost.costType, next->cost.cost)) return false;
    BattleData::SetItemLevel(itemId, level + 1);
    const RewardMap rewards(next->rewards.begin(), next->rewards.end());
    AddToEarnedRewards(&rewards);
    CheckAndUpdateEarnedRewards();
    BattleEvents::OnTrack.Raise("units_upgrade");
    PlayUpgradeSound();
    return true;
}

bool SceneController::UpgradeBooster(int itemId) {
    const int level = BattleData::GetBoosterLevel(itemId);
    // Level 9 can still rise to 10; from 10 on, the upgrade is refused.
    if (level >= kBoosterMaxLevel) return false;
    const Data::BoosterLevelItemData* next = BattleData::GetBoosterLevelItem(itemId, level + 1);
    if (next == nullptr) {
        engine::Log::Warning("UpgradeBooster: no level record " + std::to_string(level + 1) +
                             " for booster " + std::to_string(itemId));
        return false;
    }
    if (!UseCost(next->cost.costType, next->cost.cost)) return false;
    BattleData::SetBoosterLevel(itemId, level + 1);
    const Data::BoosterPackItemData* record = BattleData::GetBoosterPackItem(itemId);
    // A record named "kit" is tracked as "kit_upgrade"; without a record only the suffix is sent.
    BattleEvents::OnTrack.Raise((record != nullptr ? record->name : std::string()) + "_upgrade");
    PlayUpgradeSound();
    return true;
}

Data::CostData SceneController::GetSlotPurchaseCost(int mission) const {
    Data::CostData cost;
    cost.costType = Data::Ids::COINS;
    // The price when the mission has no rewards or none in coins.
    cost.cost = 5;
    const auto rewards = BattleData::GetRewardsFromMission(mission, Data::MissionType::CAMPAIGN);
    // The price is a fifth of the mission's coin reward in whole numbers: 130 coins give 26. For 4
    // coins, 80 / 100 is 0 and the price becomes 1. Multiplying before dividing matters, since 20
    // / 100 alone would be 0.
    if (rewards) {
        auto it = rewards->find(Data::Ids::COINS);
        // A small coin reward would round the price down to nothing; the slot is never free.
        if (it != rewards->end()) cost.cost = std::max(1, it->second * 20 / 100);
    }
    return cost;
}
