/*
 * Keeps one game object per local session and, for the host, passes outgoing text through it to
 * the session's transport. CreateQuickGame replaces any earlier object. Destroying a host object
 * during a battle makes its OnDestroy schedule a serverDisconnected notice. A client gets an
 * object without a server component, so SendMessage does nothing there.
 */
#include "multiplayer/MC_LocalHelperCtrl.h"

#include "battle/SceneController.h"
#include "engine/routine/Timers.h"
#include "multiplayer/MultiplayerController.h"
#include "multiplayer/Transport.h"

void LocalServerObjectCtrl::CreateServer() {
    channels[0] = Channel{true, true};
    channels[1] = Channel{false, true};
    topologyMaxConnections = kAcceptedClients;
}

void LocalServerObjectCtrl::SendMessage(std::string_view text) {
    if (session != nullptr && session->GetTransport() != nullptr) session->GetTransport()->Send(text);
}

void LocalServerObjectCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
    // The notice goes out on the battle manager, which outlives this object.
    if (SceneController::instance == nullptr) return;
    // The callback runs when this object may be gone, so it captures a reference to the session
    // instead of this and checks it again before use.
    engine::Ref<MultiplayerController> owner = session;
    engine::Timers::Register(
        0.0f,
        [owner] {
            MultiplayerController* controller = owner.Get();
            if (controller == nullptr) return;
            engine::json::Value data = engine::json::Value::Object();
            if (controller->player != nullptr) {
                data.Add("userId", engine::json::Value::String(controller->player->id));
                data.Add("name", engine::json::Value::String(controller->player->nickname));
            }
            std::string text = MultiplayerController::BuildEnvelope("serverDisconnected", &data);
            controller->_SendOnLink(text);
        },
        false, false, SceneController::instance);
}

MC_LocalHelperCtrl::~MC_LocalHelperCtrl() {
    DestroyQuickGame();
}

void MC_LocalHelperCtrl::CreateQuickGame(bool newIsServer) {
    isServer = newIsServer;
    // The earlier object goes first; this also nulls _serverObject, which the client branch leaves
    // that way.
    DestroyQuickGame();
    engine::GameObject* object = engine::GameObject::Create();
    _object = object;
    if (!isServer) {
        object->name = "_ClientController";
        return;
    }
    object->name = "_ServerController";
    _serverObject = object->AddComponent<LocalServerObjectCtrl>();
    _serverObject->session = _owner;
    _serverObject->CreateServer();
}

void MC_LocalHelperCtrl::DestroyQuickGame() {
    if (engine::GameObject* object = _object.Get()) engine::Destroy(object);
    _object.Reset();
    // The component belongs to the destroyed object, so the raw pointer must be dropped with it.
    _serverObject = nullptr;
}

void MC_LocalHelperCtrl::SendMessage(std::string_view text) {
    if (isServer && _serverObject != nullptr) _serverObject->SendMessage(text);
}
