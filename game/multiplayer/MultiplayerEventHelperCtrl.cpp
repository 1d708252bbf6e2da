/*
 * Turns a received envelope into calls on the session, chosen by its action name. Some names start
 * or restart the battle, others keep the connected flag and the latency up to date, and room
 * actions go on to the subscribers of OnRoomAction. A name without a branch is ignored silently.
 * The results are kept in the controller, which this class refers to and does not own.
 */
#include "multiplayer/MultiplayerEventHelperCtrl.h"

#include "battle/SceneController.h"
#include "data/UtilsJson.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "multiplayer/LocalGameWindowCtrl.h"
#include "multiplayer/MultiplayerController.h"
#include "ui/UIController.h"

using engine::json::Value;

void MultiplayerEventHelperCtrl::OnEventReceived(const Value& message) {
    std::string actionName = Utils::GetString(message, {"actionName"}, "");
    // Null when the envelope carries no data object.
    const Value* data = Utils::GetObject(message, {"data"}, nullptr);
    MultiplayerController& c = _controller;
    SceneController* battle = SceneController::instance;

    if (actionName == "startGame") {
        c.StartGame();
    } else if (actionName == "restartGame") {
        c.RestartGame();
    } else if (actionName == "syncData") {
        if (battle != nullptr && !battle->War().warEnded) engine::Log::Info("SyncDataAction");
    } else if (actionName == "roundTrip") {
        // The reply carries no time: the asking side measures with its own clock, so the two
        // clocks need not agree. It takes half the round trip as latency, so a request at 10.00
        // answered at 10.08 gives 0.04.
        c.EmitEvent("roundTripReply");
    } else if (actionName == "roundTripReply") {
        // Real time: the round trip must not stretch with the battle's time scale.
        c.latency =
            (static_cast<float>(engine::Time::realtimeSinceStartup) - c.GetLastRoundTripTime()) * 0.5f;
        engine::Log::Info("Latency: " + std::to_string(c.latency));
    } else if (actionName == "serverDisconnected") {
        engine::Log::Info("ServerDisconnectedAction");
        c.opponentConnected = false;
        // An open lobby leaves by the same path as a press of its Back button.
        if (LocalGameWindowCtrl* lobby = LocalGameWindowCtrl::instance; lobby != nullptr && lobby->IsActive())
            lobby->OnClickBackButton();
        if (UIController::instance != nullptr)
            UIController::instance->ShowMessageWindow("Host disconnected!", 2.0f);
        // The host is gone: leave the session rather than wait on a dead link.
        c.DestroyQuickGame();
    } else if (actionName == "serverConnected") {
        c.opponentConnected = true;
        engine::Log::Info("ServerConnectedAction");
    } else if (actionName == "clientConnected") {
        c.opponentConnected = true;
        engine::Log::Info("ClientConnectedAction");
        // The battle's window shows this name while the session has no opponent record.
        if (c.mode == Data::MultiplayerMode::LOCAL_WIFI)
            c.localMultiplayerOpponentName = Utils::GetString(data, {"name"}, "");
    } else if (actionName == "clientDisconnected") {
        engine::Log::Info("ClientDisconnectedAction");
        c.opponentConnected = false;
    } else if (actionName == "roomAction") {
        // Subscribers receive a reference, so an action without data cannot be raised.
        if (data != nullptr) c.OnRoomAction.Raise(*data);
    }
}
