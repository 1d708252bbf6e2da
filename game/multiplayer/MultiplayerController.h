#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "data/Enums.h"
#include "data/TextRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/json/JsonValue.h"
#include "engine/routine/Timers.h"
#include "multiplayer/MessageGuard.h"

class MC_LocalHelperCtrl;
class MC_NPCHelperCtrl;
class MultiplayerEventHelperCtrl;
class StageMultiplayerHelperCtrl;
namespace Multiplayer {
class Transport;
}

// The session of a two-player battle: its mode, the helper of that mode, the envelope of every
// outgoing event, the synchronisation loop, incoming dispatch and the round-trip time.
class MultiplayerController : public engine::Component {
public:
    static inline MultiplayerController* instance = nullptr;
    static constexpr float kSyncPeriod = 3.0f;

    Data::MultiplayerMode mode = Data::MultiplayerMode::NONE;
    std::unique_ptr<MC_LocalHelperCtrl> localHelper;
    std::unique_ptr<MC_NPCHelperCtrl> npcHelper;
    std::unique_ptr<MultiplayerEventHelperCtrl> eventHelper;
    engine::Event<const engine::json::Value&> OnRoomAction;

    bool isHost = false;
    bool opponentConnected = false;
    float latency = 0.0f;
    std::string localMultiplayerConnectedIP;
    std::string localMultiplayerOpponentName;
    int boosterAttack2XCountMultiplayer = 0;
    int boosterProduction2XCountMultiplayer = 0;
    int boosterShieldCountMultiplayer = 0;
    Data::UserData* player = nullptr;
    Data::UserData* opponent = nullptr;

    MultiplayerController();
    ~MultiplayerController() override;

    void InitLocalMultiplayer();
    void InitNPCMultiplayer();
    void CreateQuickGame(Data::MultiplayerMode newMode, bool isServer);
    void DestroyQuickGame();
    void EmitEvent(std::string_view actionName, const engine::json::Value* data = nullptr,
                   bool isReliable = true, std::string_view receiverId = {});
    // The envelope text of one event (an empty object for missing data).
    static std::string BuildEnvelope(std::string_view actionName, const engine::json::Value* data);
    // The same from the data's JSON text.
    static std::string BuildEnvelopeText(std::string_view actionName, std::string_view dataText);
    void OnEventReceived(const engine::json::Value& message);
    void StartGame();
    void RestartGame();
    void UpdateLatency();
    float GetLastRoundTripTime() const { return _lastRoundTripTime; }
    std::string GetOwnId() const;
    void SyncGame(const engine::json::Value&) {}
    void UpdateUsers() {}
    engine::json::Value _GetSyncData() const;
    // The snapshot's JSON text, written straight from the battle (the loop sends this).
    void _WriteSyncData(std::string& out) const;
    void _SyncUnit(const engine::json::Value& unit);

    // Joins the session to a link: texts from `peerId` are read through the guard; any other
    // sender is dropped. Null detaches.
    void AttachTransport(Multiplayer::Transport* transport, std::string peerId);
    Multiplayer::Transport* GetTransport() const { return _transport; }
    // One text off the link: checked, then dispatched.
    void OnTransportMessage(const std::string& senderId, std::string_view text);
    const MessageGuard& Guard() const { return _guard; }
    // The last envelope handed to the link (tests and the harness read it).
    const std::string& LastSent() const { return _lastSent; }
    void _Send(std::string_view text);
    // Straight onto the link: the host's last notice, sent after its host object is gone.
    void _SendOnLink(std::string_view text);

protected:
    void OnDestroy() override;

private:
    void _Hook();
    void _Unhook();
    void _StartSyncLoop();
    void _StopSyncLoop();
    MessageGuard::Ranges _Ranges() const;

    float _lastRoundTripTime = 0.0f;
    engine::TimerHandle _syncLoop;
    Multiplayer::Transport* _transport = nullptr;
    std::string _peerId;
    MessageGuard _guard;
    std::string _lastSent;
};
