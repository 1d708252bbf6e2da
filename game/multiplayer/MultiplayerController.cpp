#include "multiplayer/MultiplayerController.h"

#include <cmath>

#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/SceneItemWalkHelperCtrl.h"
#include "data/Config.h"
#include "data/Items.h"
#include "data/UtilsJson.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "multiplayer/MC_LocalHelperCtrl.h"
#include "multiplayer/MultiplayerEventHelperCtrl.h"
#include "multiplayer/StageMultiplayerHelperCtrl.h"
#include "multiplayer/Transport.h"
#include "presentation/SceneItemRenderHelperCtrl.h"

using engine::json::Value;

MultiplayerController::MultiplayerController() {
    instance = this;
    eventHelper = std::make_unique<MultiplayerEventHelperCtrl>(*this);
    mode = Data::MultiplayerMode::NONE;
}

MultiplayerController::~MultiplayerController() {
    if (instance == this) instance = nullptr;
}

void MultiplayerController::OnDestroy() {
    _StopSyncLoop();
    AttachTransport(nullptr, {});
    stageHelper.reset();
    if (instance == this) instance = nullptr;
}

void MultiplayerController::InitLocalMultiplayer() {
    localHelper = std::make_unique<MC_LocalHelperCtrl>(this);
}

void MultiplayerController::CreateQuickGame(Data::MultiplayerMode newMode, bool isServer) {
    mode = newMode;
    if (mode == Data::MultiplayerMode::NPC) return;  // the simulated opponent runs no sync loop
    if (mode == Data::MultiplayerMode::LOCAL_WIFI) {
        if (!localHelper) InitLocalMultiplayer();
        localHelper->CreateQuickGame(isServer);
    }
    _StartSyncLoop();
}

void MultiplayerController::DestroyQuickGame() {
    if (mode == Data::MultiplayerMode::LOCAL_WIFI && localHelper) localHelper->DestroyQuickGame();
    _StopSyncLoop();
}

void MultiplayerController::_StartSyncLoop() {
    _StopSyncLoop();
    _syncLoop = engine::Timers::Register(
        kSyncPeriod,
        [this] {
            Value data = _GetSyncData();
            EmitEvent("syncData", &data, false);
        },
        true, false, this);
}

void MultiplayerController::_StopSyncLoop() {
    _syncLoop.Cancel();
    _syncLoop = {};
}

std::string MultiplayerController::BuildEnvelope(std::string_view actionName, const Value* data) {
    Value envelope = Value::Object();
    envelope.Add("actionName", Value::String(actionName));
    envelope.Add("data", data != nullptr && data->IsObject() ? *data : Value::Object());
    return envelope.Print();
}

void MultiplayerController::EmitEvent(std::string_view actionName, const Value* data, bool,
                                      std::string_view) {
    std::string text = BuildEnvelope(actionName, data);
    if (mode == Data::MultiplayerMode::LOCAL_WIFI) _Send(text);
}

void MultiplayerController::_Send(std::string_view text) {
    _lastSent.assign(text);
    if (localHelper) localHelper->SendMessage(text);
}

void MultiplayerController::_SendOnLink(std::string_view text) {
    _lastSent.assign(text);
    if (_transport != nullptr) _transport->Send(text);
}

void MultiplayerController::OnEventReceived(const Value& message) {
    std::string actionName = Utils::GetString(message, {"actionName"}, "");
    if (__Config::IsDevelopment() && actionName != "roundTrip" && actionName != "roundTripReply")
        engine::Log::Info("Multiplayer event: " + message.Print());
    eventHelper->OnEventReceived(message);
}

void MultiplayerController::AttachTransport(Multiplayer::Transport* transport, std::string peerId) {
    if (_transport != nullptr) _transport->SetReceiver({});
    _transport = transport;
    _peerId = std::move(peerId);
    if (_transport != nullptr)
        _transport->SetReceiver(
            [this](const std::string& sender, std::string_view text) { OnTransportMessage(sender, text); });
}

MessageGuard::Ranges MultiplayerController::_Ranges() const {
    MessageGuard::Ranges ranges;
    ranges.isDroppableItem = [](int itemId) {
        return Items::instance != nullptr && Items::instance->GetSceneItemById(itemId) != nullptr;
    };
    return ranges;
}

void MultiplayerController::OnTransportMessage(const std::string& senderId, std::string_view text) {
    // Only the session's peer speaks; a stranger cannot start, restart or fake connection events.
    if (_peerId.empty() || senderId != _peerId) {
        static bool logged = false;
        if (!logged) engine::Log::Warning("Multiplayer: dropped a message from a sender outside the session");
        logged = true;
        return;
    }
    std::optional<Value> message = _guard.Read(text, _Ranges());
    if (!message) return;
    OnEventReceived(*message);
}

void MultiplayerController::StartGame() {
    boosterAttack2XCountMultiplayer = 1;
    boosterProduction2XCountMultiplayer = 1;
    boosterShieldCountMultiplayer = 1;
    SceneController* battle = SceneController::instance;
    if (battle == nullptr) return;
    battle->LoadCampaign(101);
    stageHelper = std::make_unique<StageMultiplayerHelperCtrl>(player, opponent);
}

void MultiplayerController::RestartGame() {
    if (SceneController::instance != nullptr) SceneController::instance->UnloadMission();
    stageHelper.reset();
    StartGame();
}

void MultiplayerController::UpdateLatency() {
    _lastRoundTripTime = static_cast<float>(engine::Time::realtimeSinceStartup);
    EmitEvent("roundTrip");
}

std::string MultiplayerController::GetOwnId() const {
    if (mode == Data::MultiplayerMode::LOCAL_WIFI && localHelper) return localHelper->GetOwnId();
    return {};
}

Value MultiplayerController::_GetSyncData() const {
    Value data = Value::Object();
    Value units = Value::Array();
    Value killed = Value::Array();
    Value died = Value::Array();
    bool warEnded = false;
    bool warPassed = false;
    if (SceneController* battle = SceneController::instance) {
        const SceneItemPooler& pool = battle->userUnitsPooler;
        std::size_t count = std::min<std::size_t>(pool.pooledItems.size(), std::max(pool.amountToPool, 0));
        for (std::size_t i = 0; i < count; ++i) {
            const SceneItemBaseCtrl* unit = pool.pooledItems[i];
            if (unit == nullptr || !unit->GetGameObject()->ActiveSelf() || unit->waitingToUnload) continue;
            engine::Vector3 position = unit->GetPosition();
            Value item = Value::Object();
            item.Add("instanceId", Value::String(unit->instanceId));
            item.Add("posX", Value::Number(position.x));
            item.Add("posY", Value::Number(position.y));
            item.Add("isInTrench", Value::Flag(unit->isInTrench));
            item.Add("isWalking", Value::Flag(unit->WalkHelper != nullptr && unit->WalkHelper->isWalking));
            int state =
                unit->RenderHelper != nullptr ? static_cast<int>(unit->RenderHelper->currentState) : 0;
            item.Add("state", Value::Integer(state));
            units.Push(std::move(item));
        }
        for (const std::string& id : battle->War().killedUnits)
            killed.Push(Value::String(id));
        for (const std::string& id : battle->War().diedUnits)
            died.Push(Value::String(id));
        warEnded = battle->War().warEnded;
        warPassed = battle->War().warPassed;
    }
    data.Add("units", std::move(units));
    data.Add("killedUnits", std::move(killed));
    data.Add("diedUnits", std::move(died));
    data.Add("warEnded", Value::Flag(warEnded));
    data.Add("warPassed", Value::Flag(warPassed));
    return data;
}

void MultiplayerController::_SyncUnit(const Value& unitData) {
    const Value* id = unitData.Find("instanceId");
    if (id == nullptr || !id->IsString()) return;
    SceneController* battle = SceneController::instance;
    if (battle == nullptr) return;
    SceneItemBaseCtrl* unit = battle->GetSceneItemEnemyByInstanceId(id->DecodedString());
    if (unit == nullptr) return;
    float posX = Utils::GetFloat(unitData, {"posX"}, -999.0f);
    float posY = Utils::GetFloat(unitData, {"posY"}, -999.0f);
    // A non-finite coordinate would poison the unit's position for the rest of the battle.
    if (posX != -999.0f && posY != -999.0f && std::isfinite(posX) && std::isfinite(posY)) {
        engine::Vector3 target(-posX, posY, 0.0f);
        engine::Vector3 current = unit->GetPosition();
        float dx = current.x - target.x;
        float dy = current.y - target.y;
        float dz = current.z - target.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > 1.0f) unit->SetPosition(target);
    }
    if (const Value* inTrench = unitData.Find("isInTrench")) unit->isInTrench = inTrench->AsFlag();
    if (const Value* walking = unitData.Find("isWalking");
        walking != nullptr && unit->WalkHelper != nullptr) {
        bool isWalking = walking->AsFlag();
        if (isWalking && !unit->WalkHelper->isWalking) unit->WalkHelper->StartWalk();
        if (!isWalking && unit->WalkHelper->isWalking) unit->WalkHelper->StopWalk();
    }
}
