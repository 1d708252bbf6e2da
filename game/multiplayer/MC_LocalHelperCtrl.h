#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MultiplayerController;

// The host-side network object. It builds the link settings and opens nothing; SendMessage hands
// the text to the session's attached transport, if any.
class LocalServerObjectCtrl : public engine::Component {
public:
    static inline LocalServerObjectCtrl* instance = nullptr;
    static constexpr int maxConnections = 100;
    // A two-player game admits one client, whatever the settings say.
    static constexpr int kAcceptedClients = 1;
    static constexpr int messageID = 1000;

    struct Channel {
        bool reliable = false;
        bool fragmented = true;
    };
    Channel channels[2];
    // The session whose link carries what this host sends.
    MultiplayerController* session = nullptr;
    int topologyMaxConnections = 0;

    void CreateServer();
    void RegisterHandlers() {}
    void UnRegisterHandlers() {}
    void SendMessage(std::string_view text);

protected:
    void Start() override { instance = this; }
    void OnDestroy() override;
};

// The LAN session helper.
class MC_LocalHelperCtrl {
public:
    explicit MC_LocalHelperCtrl(MultiplayerController* owner = nullptr) : _owner(owner) {}
    bool isServer = false;
    const std::string serverId = "1";
    const std::string clientId = "2";

    ~MC_LocalHelperCtrl();
    void CreateQuickGame(bool newIsServer);
    void DestroyQuickGame();
    std::string GetOwnId() const { return isServer ? serverId : clientId; }
    void SendMessage(std::string_view text);
    LocalServerObjectCtrl* ServerObject() const { return _serverObject; }
    bool HasSessionObject() const { return _object.Get() != nullptr; }

private:
    MultiplayerController* _owner = nullptr;
    engine::Ref<engine::GameObject> _object;
    LocalServerObjectCtrl* _serverObject = nullptr;
};
