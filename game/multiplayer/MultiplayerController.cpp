/*
 * Runs a two-player session against one peer. Outgoing events become JSON envelopes that leave
 * through the Wi-Fi helper or go straight onto the transport. Incoming text passes the sender
 * check and the guard before the event helper acts on it, often by calling back into this class.
 * The constructor installs the callbacks through which the battle and its windows reach the
 * session, and teardown takes them out again. The mode decides which helper works and whether
 * events are sent, so CreateQuickGame sets it before anything else.
 */
#include "multiplayer/MultiplayerController.h"

#include <cmath>

#include "battle/BattleEvents.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/SceneItemWalkHelperCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "data/Config.h"
#include "data/Items.h"
#include "data/UtilsJson.h"
#include "engine/core/Time.h"
#include "engine/json/JsonText.h"
#include "engine/log/Log.h"
#include "multiplayer/MC_LocalHelperCtrl.h"
#include "multiplayer/MC_NPCHelperCtrl.h"
#include "multiplayer/MultiplayerEventHelperCtrl.h"
#include "multiplayer/MultiplayerWindows.h"
#include "multiplayer/StageMultiplayerHelperCtrl.h"
#include "multiplayer/Transport.h"
#include "presentation/SceneItemRenderHelperCtrl.h"
#include "ui/UIController.h"

using engine::json::Value;

MultiplayerController::MultiplayerController() {
    instance = this;
    eventHelper = std::make_unique<MultiplayerEventHelperCtrl>(*this);
    mode = Data::MultiplayerMode::NONE;
    _Hook();
}

// Covers an object destroyed without OnDestroy. After OnDestroy this is harmless: instance no
// longer points here, so _Unhook leaves the shared callbacks alone.
MultiplayerController::~MultiplayerController() {
    _Unhook();
    if (instance == this) instance = nullptr;
}

// The loop stops first because its callback captures this object and sends through a helper.
// _Unhook must run before instance is cleared, since it returns early for an object that is not
// the current instance and would leave the shared callbacks holding a dangling pointer.
void MultiplayerController::OnDestroy() {
    _StopSyncLoop();
    npcHelper.reset();
    AttachTransport(nullptr, {});
    _Unhook();
    if (instance == this) instance = nullptr;
}

// The battle reaches the session only through these: the mode it asks for, the stage's sender it
// has made, and what it raises during a multiplayer battle.
void MultiplayerController::_Hook() {
    // Asks for the mode on each call instead of copying it, so a later CreateQuickGame is seen
    // without hooking again.
    SceneController::multiplayerModeSource = [this] { return mode; };
    StageItemBaseCtrl::multiplayerHelperFactory = [](const std::string&, const Data::UserData* user,
                                                     const Data::UserData* opponent) {
        return std::unique_ptr<StageMultiplayerLink>(
            std::make_unique<StageMultiplayerHelperCtrl>(user, opponent));
    };
    // The second argument names the owner, which is how _Unhook finds these handlers to remove
    // them.
    BattleEvents::OnMultiplayerManagerDestroyed.Add([this] { DestroyQuickGame(); }, this);
    // What the battle's windows show of the session and what their buttons ask of it.
    UIController::quickGame = {
        [this] { return mode == Data::MultiplayerMode::LOCAL_WIFI; },
        [this] { return opponentConnected; },
        [this] { return player != nullptr ? player->nickname : std::string(); },
        [this] {
            // The opponent's record takes precedence; until there is one, the window shows the
            // name kept from the Wi-Fi connection.
            if (opponent != nullptr) return opponent->nickname;
            return localMultiplayerOpponentName;
        },
        [this] { DestroyQuickGame(); },
        [this] { RestartGame(); },
    };
    BattleEvents::OnMultiplayerMaskNeeded.Add(
        [this] {
            if (mode == Data::MultiplayerMode::NPC && npcHelper) npcHelper->isMaskNeeded = true;
        },
        this);
}

// Event handlers are removed by owner, but the other three hooks are single shared slots. If a
// newer controller has taken over instance, those slots hold its callbacks, and clearing them here
// would cut it off from the battle.
void MultiplayerController::_Unhook() {
    BattleEvents::OnMultiplayerManagerDestroyed.RemoveOwner(this);
    BattleEvents::OnMultiplayerMaskNeeded.RemoveOwner(this);
    if (instance != this) return;
    UIController::quickGame = {};
    SceneController::multiplayerModeSource = nullptr;
    StageItemBaseCtrl::multiplayerHelperFactory = nullptr;
}

// Replaces and destroys any helper already held, so CreateQuickGame calls this only when there is
// none.
void MultiplayerController::InitLocalMultiplayer() {
    localHelper = std::make_unique<MC_LocalHelperCtrl>(this);
}

void MultiplayerController::InitNPCMultiplayer() {
    npcHelper = std::make_unique<MC_NPCHelperCtrl>(*this);
}

// Setting the mode first means that an event emitted while the helper creates the game already
// passes the check in EmitEvent. The server flag matters only to the Wi-Fi helper.
void MultiplayerController::CreateQuickGame(Data::MultiplayerMode newMode, bool isServer) {
    mode = newMode;
    if (mode == Data::MultiplayerMode::NPC) {
        // The simulated opponent runs no synchronisation loop.
        if (!npcHelper) InitNPCMultiplayer();
        npcHelper->CreateQuickGame();
        return;
    }
    if (mode == Data::MultiplayerMode::LOCAL_WIFI) {
        if (!localHelper) InitLocalMultiplayer();
        localHelper->CreateQuickGame(isServer);
    }
    _StartSyncLoop();
}

// Does not reset the mode or release the helpers itself; a later CreateQuickGame reuses a helper
// that still exists. Stopping the loop is also fine in NPC mode, where none was started.
void MultiplayerController::DestroyQuickGame() {
    if (mode == Data::MultiplayerMode::NPC && npcHelper) npcHelper->DestroyQuickGame();
    if (mode == Data::MultiplayerMode::LOCAL_WIFI && localHelper) localHelper->DestroyQuickGame();
    _StopSyncLoop();
}

// Stops any running loop first, so two calls in a row cannot leave two timers sending snapshots.
void MultiplayerController::_StartSyncLoop() {
    _StopSyncLoop();
    _syncLoop = engine::Timers::Register(
        kSyncPeriod,
        [this] {
            std::string data;
            _WriteSyncData(data);
            if (mode == Data::MultiplayerMode::LOCAL_WIFI) _Send(BuildEnvelopeText("syncData", data));
        },
        true, false, this);
}

void MultiplayerController::_StopSyncLoop() {
    _syncLoop.Cancel();
    _syncLoop = {};
}

// Null data and data that is not an object, such as an array or a number, both become {}, so the
// receiver finds an object under "data" in every envelope built here.
std::string MultiplayerController::BuildEnvelope(std::string_view actionName, const Value* data) {
    return BuildEnvelopeText(actionName, data != nullptr && data->IsObject() ? data->Print() : "{}");
}

// Only the action name is escaped; dataText is pasted in as it stands and must already be valid
// JSON. For example, "roundTrip" with "{}" gives {"actionName":"roundTrip","data":{}}.
std::string MultiplayerController::BuildEnvelopeText(std::string_view actionName, std::string_view dataText) {
    std::string out = "{\"actionName\":\"";
    engine::json::AppendEscaped(out, actionName);
    out += "\",\"data\":";
    out += dataText;
    out += '}';
    return out;
}

// Outside LOCAL_WIFI the text is dropped, so callers can emit without checking the mode. LastSent
// then keeps its earlier value.
void MultiplayerController::EmitEvent(std::string_view actionName, const Value* data, bool,
                                      std::string_view) {
    std::string text = BuildEnvelope(actionName, data);
    if (mode == Data::MultiplayerMode::LOCAL_WIFI) _Send(text);
}

// Records the text even when there is no helper to carry it, so LastSent shows what was attempted,
// not what was delivered.
void MultiplayerController::_Send(std::string_view text) {
    _lastSent.assign(text);
    if (localHelper) localHelper->SendMessage(text);
}

void MultiplayerController::_SendOnLink(std::string_view text) {
    _lastSent.assign(text);
    if (_transport != nullptr) _transport->Send(text);
}

// Checks nothing itself: link text has passed the guard in OnTransportMessage, and any other
// caller must supply a well-formed envelope. The name is read here only to keep round-trip
// messages out of the development log.
void MultiplayerController::OnEventReceived(const Value& message) {
    std::string actionName = Utils::GetString(message, {"actionName"}, "");
    if (__Config::IsDevelopment() && actionName != "roundTrip" && actionName != "roundTripReply")
        engine::Log::Info("Multiplayer event: " + message.Print());
    eventHelper->OnEventReceived(message);
}

// The old transport's receiver is cleared first because it captures this object and would go on
// feeding the session. The transport is not owned, so it must be detached with null before it is
// destroyed. An empty peer id makes OnTransportMessage drop everything.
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
    // Looks the item up when the guard asks, so the answer follows the current item table; with no
    // table, no item may be dropped. The world's extent keeps the defaults of Ranges.
    ranges.isDroppableItem = [](int itemId) {
        return Items::instance != nullptr && Items::instance->GetSceneItemById(itemId) != nullptr;
    };
    return ranges;
}

void MultiplayerController::OnTransportMessage(const std::string& senderId, std::string_view text) {
    // Only the session's peer speaks; a stranger cannot start, restart or fake connection events.
    if (_peerId.empty() || senderId != _peerId) {
        // Static, so the warning appears once per process however many stray messages or sessions
        // there are.
        static bool logged = false;
        if (!logged) engine::Log::Warning("Multiplayer: dropped a message from a sender outside the session");
        logged = true;
        return;
    }
    std::optional<Value> message = _guard.Read(text, _Ranges());
    if (!message) return;
    OnEventReceived(*message);
}

// Also serves restarts, so each one gives every booster count back its single use. Without a
// battle scene only the counts change, and the lobby windows stay open.
void MultiplayerController::StartGame() {
    boosterAttack2XCountMultiplayer = 1;
    boosterProduction2XCountMultiplayer = 1;
    boosterShieldCountMultiplayer = 1;
    SceneController* battle = SceneController::instance;
    if (battle == nullptr) return;
    battle->LoadCampaign(101);
    battle->MarkAsQuickGame();
    // The stage is read only after LoadCampaign has run, and it may still be null.
    if (battle->stage != nullptr) battle->stage->InitMultiplayer("", player, opponent);
    MultiplayerWindows::CloseLobbyWindows();
}

// The old mission must be unloaded before StartGame loads the next one. The result window is
// closed even when there is no scene.
void MultiplayerController::RestartGame() {
    if (SceneController::instance != nullptr) SceneController::instance->UnloadMission();
    StartGame();
    MultiplayerWindows::CloseResultWindow();
}

// Takes the time before sending; the roundTripReply branch of the event helper subtracts it. There
// is a single stamp, so a reply is measured against the latest request. Real time keeps the
// battle's time scale out of the result.
void MultiplayerController::UpdateLatency() {
    _lastRoundTripTime = static_cast<float>(engine::Time::realtimeSinceStartup);
    EmitEvent("roundTrip");
}

std::string MultiplayerController::GetOwnId() const {
    if (mode == Data::MultiplayerMode::LOCAL_WIFI && localHelper) return localHelper->GetOwnId();
    return {};
}

// Parses the same text the loop sends, so the two forms of the snapshot cannot drift apart.
Value MultiplayerController::_GetSyncData() const {
    std::string text;
    _WriteSyncData(text);
    return engine::json::Parse(text).value;
}

// Appends without clearing, so the caller passes an empty string. With no battle the object still
// has every key: empty lists and false flags.
void MultiplayerController::_WriteSyncData(std::string& out) const {
    using engine::json::AppendEscaped;
    using engine::json::AppendFloat;
    auto flag = [&out](bool on) { out += on ? "true" : "false"; };
    auto ids = [&out](const std::vector<std::string>& list) {
        out += '[';
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i > 0) out += ',';
            out += '"';
            AppendEscaped(out, list[i]);
            out += '"';
        }
        out += ']';
    };
    // Gives ids() an empty list to refer to when there is no battle.
    static const std::vector<std::string> kNone;
    const SceneController* battle = SceneController::instance;
    out += "{\"units\":[";
    if (battle != nullptr) {
        const SceneItemPooler& pool = battle->userUnitsPooler;
        // Takes the smaller of the items present and the pool's amount, raising a negative amount
        // to 0 before it turns unsigned. With 10 items, an amount of 6 gives 6 and an amount of -1
        // gives 0.
        std::size_t count = std::min<std::size_t>(pool.pooledItems.size(), std::max(pool.amountToPool, 0));
        // An estimate that saves regrowth, not a limit: 6 units reserve 6 * 128 + 64 = 832 more
        // bytes.
        out.reserve(out.size() + 128 * count + 64);
        // The index cannot decide the comma because units may be skipped: if slot 0 is inactive,
        // slot 1 is the first one written and must have no comma before it.
        bool first = true;
        for (std::size_t i = 0; i < count; ++i) {
            const SceneItemBaseCtrl* unit = pool.pooledItems[i];
            if (unit == nullptr || !unit->GetGameObject()->ActiveSelf() || unit->waitingToUnload) continue;
            engine::Vector3 position = unit->GetPosition();
            out += first ? "{\"instanceId\":\"" : ",{\"instanceId\":\"";
            first = false;
            AppendEscaped(out, unit->instanceId);
            out += "\",\"posX\":";
            AppendFloat(out, position.x);
            out += ",\"posY\":";
            AppendFloat(out, position.y);
            out += ",\"isInTrench\":";
            flag(unit->isInTrench);
            out += ",\"isWalking\":";
            flag(unit->WalkHelper != nullptr && unit->WalkHelper->isWalking);
            out += ",\"state\":";
            engine::json::AppendInteger(
                out, unit->RenderHelper != nullptr ? static_cast<int>(unit->RenderHelper->currentState) : 0);
            out += '}';
        }
    }
    out += "],\"killedUnits\":";
    ids(battle != nullptr ? battle->War().killedUnits : kNone);
    out += ",\"diedUnits\":";
    ids(battle != nullptr ? battle->War().diedUnits : kNone);
    out += ",\"warEnded\":";
    flag(battle != nullptr && battle->War().warEnded);
    out += ",\"warPassed\":";
    flag(battle != nullptr && battle->War().warPassed);
    out += '}';
}

// Applies one unit entry of the peer's snapshot. The peer's own units are enemies on this side,
// hence the enemy lookup. An unknown id changes nothing, and a missing field leaves that part of
// the unit as it was.
void MultiplayerController::_SyncUnit(const Value& unitData) {
    const Value* id = unitData.Find("instanceId");
    if (id == nullptr || !id->IsString()) return;
    SceneController* battle = SceneController::instance;
    if (battle == nullptr) return;
    SceneItemBaseCtrl* unit = battle->GetSceneItemEnemyByInstanceId(id->DecodedString());
    if (unit == nullptr) return;
    // -999 marks a missing coordinate, and one missing coordinate is enough to skip the whole
    // move.
    float posX = Utils::GetFloat(unitData, {"posX"}, -999.0f);
    float posY = Utils::GetFloat(unitData, {"posY"}, -999.0f);
    // A non-finite coordinate would poison the unit's position for the rest of the battle.
    if (posX != -999.0f && posY != -999.0f && std::isfinite(posX) && std::isfinite(posY)) {
        // The two players face each other, so x is mirrored: a unit the peer reports at (40, 5)
        // stands at (-40, 5) here.
        engine::Vector3 target(-posX, posY, 0.0f);
        engine::Vector3 current = unit->GetPosition();
        float dx = current.x - target.x;
        float dy = current.y - target.y;
        float dz = current.z - target.z;
        // Small differences are left alone so the unit does not jerk at every snapshot. With a
        // target of (-40, 5), a unit at (-39.5, 5) is 0.5 away and stays, while one at (-38, 5) is
        // 2 away and is moved.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > 1.0f) unit->SetPosition(target);
    }
    if (const Value* inTrench = unitData.Find("isInTrench")) unit->isInTrench = inTrench->AsFlag();
    if (const Value* walking = unitData.Find("isWalking");
        walking != nullptr && unit->WalkHelper != nullptr) {
        bool isWalking = walking->AsFlag();
        // Acts only on a change, so repeated snapshots do not start a walk that is already under
        // way.
        if (isWalking && !unit->WalkHelper->isWalking) unit->WalkHelper->StartWalk();
        if (!isWalking && unit->WalkHelper->isWalking) unit->WalkHelper->StopWalk();
    }
}
