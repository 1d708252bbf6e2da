/*
 * Declares the link that the battle stage uses to send room actions to the other side of a
 * session. It subscribes when constructed and unsubscribes when destroyed, so its lifetime is the
 * span in which battle events are forwarded.
 */
#pragma once

#include <string>
#include <vector>

#include "battle/StageItemBaseCtrl.h"
#include "data/TextRecords.h"
#include "engine/core/Event.h"
#include "engine/json/JsonValue.h"

class SceneItemBaseCtrl;

// The stage's link to the session: turns the player's actions into room actions.
class StageMultiplayerHelperCtrl : public StageMultiplayerLink {
public:
    StageMultiplayerHelperCtrl(const Data::UserData* user, const Data::UserData* opponent);
    ~StageMultiplayerHelperCtrl() override;

    void OnRoomActionEvent(const engine::json::Value&) {}
    void EmitRoomAction(std::string_view actionName, const engine::json::Value& actionData) const;

    // Positions at the marker 999 are left out.
    void SendDropUnit(const SceneItemBaseCtrl& unit, bool useMask, float posX = 999.0f,
                      float posY = 999.0f) const;
    void SendActivateMask() const;
    void SendDeactivateMask() const;
    void SendUnitKilled(const std::string& instanceId) const;
    void SendOpenTrenchUnit(const std::string& instanceId, int trenchIndex) const;

private:
    // Starts a payload with the user's id; the Send methods add their own fields to it.
    engine::json::Value _WithUser() const;

    Data::UserData _user;
    Data::UserData _opponent;
    // Needed by the destructor to remove the room handler from the controller.
    engine::EventHandle _subscription = 0;
    std::vector<engine::EventHandle> _battleSubscriptions;
};
