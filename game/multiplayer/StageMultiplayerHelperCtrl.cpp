/*
 * Sends what the local player does in a multiplayer battle to the session as room actions. The
 * constructor subscribes to the battle's multiplayer events, and their handlers call the Send
 * methods. These build a payload that starts with the user's id, and EmitRoomAction wraps it with
 * the action's name and hands it to MultiplayerController. The controller is looked up through its
 * static instance at each use, so while there is none the actions are dropped silently.
 */
#include "multiplayer/StageMultiplayerHelperCtrl.h"

#include "battle/BattleEvents.h"
#include "battle/SceneItemBaseCtrl.h"
#include "multiplayer/MultiplayerController.h"
#include "presentation/SceneItemRenderHelperCtrl.h"

using engine::json::Value;

// Both records are copied, so the caller's objects may go away afterwards. A null pointer leaves
// the matching record default-constructed.
StageMultiplayerHelperCtrl::StageMultiplayerHelperCtrl(const Data::UserData* user,
                                                       const Data::UserData* opponent) {
    if (user != nullptr) _user = *user;
    if (opponent != nullptr) _opponent = *opponent;
    if (MultiplayerController::instance != nullptr)
        _subscription = MultiplayerController::instance->OnRoomAction.Add(
            [this](const Value& data) { OnRoomActionEvent(data); });
    // The battle raises these only in a multiplayer battle.
    _battleSubscriptions = {
        BattleEvents::OnMultiplayerDropUnit.Add(
            [this](SceneItemBaseCtrl* unit, bool useMask) {
                // SendDropUnit takes a reference, so a null unit has to stop here. No position is
                // passed, which leaves both coordinates at 999 and out of the payload.
                if (unit != nullptr) SendDropUnit(*unit, useMask);
            },
            this),
        BattleEvents::OnMultiplayerMask.Add(
            [this](bool on) {
                if (on) {
                    SendActivateMask();
                } else {
                    SendDeactivateMask();
                }
            },
            this),
        BattleEvents::OnMultiplayerUnitKilled.Add([this](const std::string& id) { SendUnitKilled(id); },
                                                  this),
        BattleEvents::OnMultiplayerOpenTrenchUnit.Add(
            [this](const std::string& id, int trench) { SendOpenTrenchUnit(id, trench); }, this)};
}

// The handlers capture this, so they must be removed before the object dies. The battle handlers
// go by owner, the room handler by its handle, and the latter only if the controller still exists.
StageMultiplayerHelperCtrl::~StageMultiplayerHelperCtrl() {
    BattleEvents::OnMultiplayerDropUnit.RemoveOwner(this);
    BattleEvents::OnMultiplayerMask.RemoveOwner(this);
    BattleEvents::OnMultiplayerUnitKilled.RemoveOwner(this);
    BattleEvents::OnMultiplayerOpenTrenchUnit.RemoveOwner(this);
    if (MultiplayerController::instance != nullptr)
        MultiplayerController::instance->OnRoomAction.Remove(_subscription);
}

// The message has the form {"actionName": name, "data": payload}.
void StageMultiplayerHelperCtrl::EmitRoomAction(std::string_view actionName, const Value& actionData) const {
    if (MultiplayerController::instance == nullptr) return;
    Value action = Value::Object();
    action.Add("actionName", Value::String(actionName));
    action.Add("data", actionData);
    MultiplayerController::instance->EmitEvent("roomAction", &action, true);
}

Value StageMultiplayerHelperCtrl::_WithUser() const {
    Value data = Value::Object();
    data.Add("userId", Value::String(_user.id));
    return data;
}

void StageMultiplayerHelperCtrl::SendDropUnit(const SceneItemBaseCtrl& unit, bool useMask, float posX,
                                              float posY) const {
    Value data = _WithUser();
    data.Add("instanceId", Value::String(unit.instanceId));
    // A unit without item data is sent with itemId -1.
    data.Add("itemId", Value::Integer(unit.itemData != nullptr ? unit.itemData->itemId : -1));
    data.Add("randomParameter", Value::Number(unit.randomParameter));
    float randomX = unit.RenderHelper != nullptr ? unit.RenderHelper->randomPosX : 0.0f;
    float randomY = unit.RenderHelper != nullptr ? unit.RenderHelper->randomPosY : 0.0f;
    data.Add("randomPosX", Value::Number(randomX));
    data.Add("randomPosY", Value::Number(randomY));
    data.Add("useMask", Value::Flag(useMask));
    // One coordinate at 999 leaves out both: posX 3 with posY 999 sends neither.
    if (posX != 999.0f && posY != 999.0f) {
        data.Add("posX", Value::Number(posX));
        data.Add("posY", Value::Number(posY));
    }
    EmitRoomAction("dropUnit", data);
}

void StageMultiplayerHelperCtrl::SendActivateMask() const {
    EmitRoomAction("activateMask", _WithUser());
}
void StageMultiplayerHelperCtrl::SendDeactivateMask() const {
    EmitRoomAction("deactivateMask", _WithUser());
}

void StageMultiplayerHelperCtrl::SendUnitKilled(const std::string& instanceId) const {
    Value data = _WithUser();
    data.Add("instanceId", Value::String(instanceId));
    EmitRoomAction("unitKilled", data);
}

void StageMultiplayerHelperCtrl::SendOpenTrenchUnit(const std::string& instanceId, int trenchIndex) const {
    Value data = _WithUser();
    data.Add("instanceId", Value::String(instanceId));
    Value inner = Value::Object();
    inner.Add("trenchIndex", Value::Integer(trenchIndex));
    // The trench index sits one level deeper than the other fields, so the message's data holds
    // userId, instanceId and a second data object with trenchIndex.
    data.Add("data", std::move(inner));
    EmitRoomAction("openTrenchUnit", data);
}
