#include "multiplayer/LocalGameWindowCtrl.h"

#include "multiplayer/MultiplayerController.h"

LocalGameWindowCtrl::LocalGameWindowCtrl(MultiplayerController& controller) : _controller(controller) {}

LocalGameWindowCtrl::~LocalGameWindowCtrl() {
    if (instance == this) instance = nullptr;
}

void LocalGameWindowCtrl::SetOptions() {
    instance = this;
    _controller.InitLocalMultiplayer();
    ActivateLookingClientsPage(false);
    ActivateJoinLobbyPage(false);
    _selectedConnectionIndex = 0;
    ActivateLookingClientsPage(true);
    RefreshUI();
}

void LocalGameWindowCtrl::ActivateLookingClientsPage(bool on) {
    lookingClientsShown = on;
    joinLobbyShown = !on;
}

void LocalGameWindowCtrl::ActivateJoinLobbyPage(bool on) {
    joinLobbyShown = on;
    lookingClientsShown = !on;
}

void LocalGameWindowCtrl::OnClickHostButton() {
    ActivateJoinLobbyPage(true);
    JoinLobbyActionButtonText = "Start";
    joinLobbyActionButtonShown = true;
    _controller.CreateQuickGame(Data::MultiplayerMode::LOCAL_WIFI, true);
    _controller.UpdateUsers();
}

void LocalGameWindowCtrl::OnClickJoinButton() {
    if (_connections.empty()) return;
    ActivateLookingClientsPage(false);
    ActivateJoinLobbyPage(true);
    joinLobbyActionButtonShown = false;
    const ServerDiscovery::ConnectionInfo& host =
        _connections[static_cast<std::size_t>(_selectedConnectionIndex)];
    _controller.localMultiplayerConnectedIP = host.ipAddress;
    _controller.localMultiplayerOpponentName = host.name;
    _controller.opponentConnected = true;
    _controller.CreateQuickGame(Data::MultiplayerMode::LOCAL_WIFI, false);
    _controller.UpdateUsers();
}

void LocalGameWindowCtrl::OnClickRightButton() {
    if (_connections.empty()) return;
    const int count = static_cast<int>(_connections.size());
    _selectedConnectionIndex = (_selectedConnectionIndex + 1) % count;
    RefreshUI();
}

void LocalGameWindowCtrl::OnClickLeftButton() {
    if (_connections.empty()) return;
    const int count = static_cast<int>(_connections.size());
    _selectedConnectionIndex = (_selectedConnectionIndex - 1 + count) % count;
    RefreshUI();
}

void LocalGameWindowCtrl::UpdateConnectionInfos(const std::vector<ServerDiscovery::ConnectionInfo>& list) {
    std::string selected;
    if (_selectedConnectionIndex >= 0 && _selectedConnectionIndex < static_cast<int>(_connections.size()))
        selected = _connections[static_cast<std::size_t>(_selectedConnectionIndex)].ipAddress;
    _connections = list;
    _selectedConnectionIndex = 0;
    for (std::size_t i = 0; i < _connections.size(); ++i)
        if (!selected.empty() && _connections[i].ipAddress == selected)
            _selectedConnectionIndex = static_cast<int>(i);
    RefreshUI();
}

void LocalGameWindowCtrl::RefreshUI() {
    FoundedPlayersCountText = "FOUND " + std::to_string(_connections.size()) + " PLAYERS";
    const bool hasSelection =
        _selectedConnectionIndex >= 0 && _selectedConnectionIndex < static_cast<int>(_connections.size());
    PlayerNameText = hasSelection ? _connections[static_cast<std::size_t>(_selectedConnectionIndex)].name
                                  : "(LOOKING FOR PLAYERS)";
}

void LocalGameWindowCtrl::OnClickJoinLobbyActionButton() {
    if (!_controller.isHost) return;
    if (_controller.opponent == nullptr) {
        message = "No players connected!";
        messageSeconds = 3.0f;
        return;
    }
    engine::json::Value empty = engine::json::Value::Object();
    _controller.EmitEvent("startGame", &empty, true);
    _controller.StartGame();
}

bool LocalGameWindowCtrl::OnClickBackButton() {
    if (lookingClientsShown) return false;
    ActivateLookingClientsPage(true);
    _controller.DestroyQuickGame();
    RefreshUI();
    return true;
}
