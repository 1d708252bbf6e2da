/*
 * Runs a two-page window: a search page over discovered hosts and a lobby page, one shown at a
 * time. Discovery feeds UpdateConnectionInfos, which replaces the host list and keeps the
 * selection by address; the arrow handlers move the index, and RefreshUI turns list and index into
 * texts. Hosting and joining both go through CreateQuickGame on the session and differ in its host
 * flag, after which Refresh passes the session's players to the two user components. Bindings
 * fills the widget pointers, which start null and are checked before use.
 */
#include "multiplayer/LocalGameWindowCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "multiplayer/MultiplayerController.h"
#include "multiplayer/MultiplayerWindows.h"
#include "ui/UIController.h"

namespace {

// Widget pointers stay null until Bindings finds them, and a path that is not found leaves null
// too, so such a widget is skipped.
void SetActive(engine::GameObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}

}  // namespace

void LocalGameWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    instance = this;
    ClosableWindowCtrl::SetOptions(std::move(opts));
    if (MultiplayerController::instance != nullptr) MultiplayerController::instance->InitLocalMultiplayer();
    // The window's host list.
    if (!_discovery) _discovery = GetGameObject()->AddComponent<ServerDiscovery>();
    // The callback holds a plain pointer to this window, which is why Close clears it before
    // letting the component go.
    _discovery->onConnectionInfos = [this](const std::vector<ServerDiscovery::ConnectionInfo>& list) {
        UpdateConnectionInfos(list);
    };
    ActivateLookingClientsPage(false);
    ActivateJoinLobbyPage(false);
    _selectedConnectionIndex = 0;
    Refresh();
    // Each page helper sets both pages, so the last call decides: the window opens on the search
    // page.
    ActivateLookingClientsPage(true);
    RefreshUI();
}

void LocalGameWindowCtrl::OnDestroy() {
    // Another window may have taken over the pointer in its own SetOptions; the check keeps that
    // registration intact.
    if (instance == this) instance = nullptr;
}

// Sets both flags to opposite values, so after a call exactly one page is shown.
// ActivateJoinLobbyPage(true) arrives here as false and hides the search page.
void LocalGameWindowCtrl::ActivateLookingClientsPage(bool on) {
    lookingClientsShown = on;
    joinLobbyShown = !on;
    SetActive(LookingClientsContainer, lookingClientsShown);
    SetActive(JoinLobbyContainer, joinLobbyShown);
}

void LocalGameWindowCtrl::ActivateJoinLobbyPage(bool on) {
    ActivateLookingClientsPage(!on);
}

void LocalGameWindowCtrl::OnClickHostButton() {
    MultiplayerController* session = MultiplayerController::instance;
    if (session == nullptr) return;
    ActivateJoinLobbyPage(true);
    JoinLobbyActionButtonText = "Start";
    joinLobbyActionButtonShown = true;
    if (JoinLobbyActionButtonLabel != nullptr) JoinLobbyActionButtonLabel->SetText(JoinLobbyActionButtonText);
    SetActive(JoinLobbyActionButton, true);
    session->CreateQuickGame(Data::MultiplayerMode::LOCAL_WIFI, true);
    // Refresh reads player and opponent from the session, so it has to follow both session calls.
    session->UpdateUsers();
    Refresh();
}

void LocalGameWindowCtrl::OnClickJoinButton() {
    MultiplayerController* session = MultiplayerController::instance;
    // An empty list must stop here, as the lookup below indexes without a check. With hosts
    // present the index fits, because a new list resets it to 0 or a match and the arrows wrap by
    // the list's size.
    if (session == nullptr || _connections.empty()) return;
    ActivateLookingClientsPage(false);
    ActivateJoinLobbyPage(true);
    joinLobbyActionButtonShown = false;
    SetActive(JoinLobbyActionButton, false);
    const ServerDiscovery::ConnectionInfo& host =
        _connections[static_cast<std::size_t>(_selectedConnectionIndex)];
    // Address, name and connected flag are already in place when CreateQuickGame runs for the
    // joining side.
    session->localMultiplayerConnectedIP = host.ipAddress;
    session->localMultiplayerOpponentName = host.name;
    session->opponentConnected = true;
    session->CreateQuickGame(Data::MultiplayerMode::LOCAL_WIFI, false);
    session->UpdateUsers();
    Refresh();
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
    // Adding count keeps the left operand of % from going negative: with three hosts, index 0
    // gives (0 - 1 + 3) % 3 = 2, the last host.
    _selectedConnectionIndex = (_selectedConnectionIndex - 1 + count) % count;
    RefreshUI();
}

// Indexes mean nothing across two lists, so the selection is carried over by IP address. If host B
// at index 1 moves to index 2 in the new list, the index becomes 2; if B is gone, it falls back to
// 0.
void LocalGameWindowCtrl::UpdateConnectionInfos(const std::vector<ServerDiscovery::ConnectionInfo>& list) {
    // The address is copied before _connections is overwritten, and stays empty when nothing was
    // selected, which turns matching off below.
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
    // With an empty list the index is 0 and the size is 0, so the test fails and the placeholder
    // text is shown.
    const bool hasSelection =
        _selectedConnectionIndex >= 0 && _selectedConnectionIndex < static_cast<int>(_connections.size());
    PlayerNameText = hasSelection ? _connections[static_cast<std::size_t>(_selectedConnectionIndex)].name
                                  : "(LOOKING FOR PLAYERS)";
    if (FoundedPlayersCountLabel != nullptr) FoundedPlayersCountLabel->SetText(FoundedPlayersCountText);
    if (PlayerNameLabel != nullptr) PlayerNameLabel->SetText(PlayerNameText);
}

// Without a session both components are given null, so no player of an earlier session is left on
// them.
void LocalGameWindowCtrl::Refresh() {
    const MultiplayerController* session = MultiplayerController::instance;
    if (UserComponent != nullptr) UserComponent->SetUser(session != nullptr ? session->player : nullptr);
    if (OpponentComponent != nullptr)
        OpponentComponent->SetUser(session != nullptr ? session->opponent : nullptr);
}

void LocalGameWindowCtrl::_ShowMessage(const std::string& text, float seconds) {
    // The fields are set even when no UIController exists to open the message window.
    message = text;
    messageSeconds = seconds;
    if (UIController::instance != nullptr) UIController::instance->ShowMessageWindow(text, seconds);
}

void LocalGameWindowCtrl::OnClickJoinLobbyActionButton() {
    MultiplayerController* session = MultiplayerController::instance;
    // Only the host may start the game, and only with an opponent present; otherwise the lobby
    // stays open.
    if (session == nullptr || !session->isHost) return;
    if (session->opponent == nullptr) {
        _ShowMessage("No players connected!", 3.0f);
        return;
    }
    engine::json::Value empty = engine::json::Value::Object();
    // The event is emitted before the local start.
    session->EmitEvent("startGame", &empty, true);
    session->StartGame();
}

void LocalGameWindowCtrl::OnClickBackButton() {
    if (lookingClientsShown) {
        Close();
        if (UIController::instance != nullptr) UIController::instance->ShowMultiplayerWindow();
        return;
    }
    // The window and its discovery stay alive on this path, so RefreshUI can show the hosts
    // received while the lobby was open.
    ActivateLookingClientsPage(true);
    if (MultiplayerController::instance != nullptr) MultiplayerController::instance->DestroyQuickGame();
    RefreshUI();
}

// Ends the quick game from either page, whereas the back button does so only from the lobby page.
void LocalGameWindowCtrl::OnClickHomeButton() {
    Close();
    if (UIController::instance != nullptr) UIController::instance->ShowMainMenuWindow();
    if (MultiplayerController::instance != nullptr) MultiplayerController::instance->DestroyQuickGame();
}

void LocalGameWindowCtrl::Close() {
    // The host list goes with the window, at once.
    if (ServerDiscovery* discovery = _discovery.Get()) {
        // Clearing the callback first means no further list can reach the window, whenever the
        // component itself is finally destroyed.
        discovery->onConnectionInfos = nullptr;
        engine::Destroy(static_cast<engine::Component*>(discovery));
    }
    _discovery.Reset();
    ClosableWindowCtrl::Close();
}

engine::UIBindings LocalGameWindowCtrl::Bindings(LocalGameWindowCtrl* self) {
    engine::UIBindings b;
    const char* looking = "Panel/LookingClientsContainer";
    const char* lobby = "Panel/JoinLobbyContainer";
    // These paths are repeated in the lookups below; a renamed node has to change in both places.
    b.refs = {looking,
              lobby,
              "Panel/LookingClientsContainer/FoundedPlayersCountText",
              "Panel/LookingClientsContainer/PlayerNameBox/PlayerNameText",
              "Panel/JoinLobbyContainer/JoinLobbyActionButton",
              "Panel/JoinLobbyContainer/JoinLobbyActionButton/Label",
              "Panel/JoinLobbyContainer/UserComponent",
              "Panel/JoinLobbyContainer/OpponentComponent"};
    const char* handlers[] = {"OnClickHostButton",
                              "OnClickJoinButton",
                              "OnClickRightButton",
                              "OnClickLeftButton",
                              "OnClickJoinLobbyActionButton",
                              "OnClickBackButton"};
    // Without a window the result still carries every path and handler name, with handlers that do
    // nothing, so the names can be listed without an instance.
    if (self == nullptr) {
        for (const char* h : handlers)
            b.handlers[h] = [] {};
        return b;
    }
    engine::GameObject* root = self->GetGameObject();
    auto text = [root](const char* path) {
        engine::GameObject* o = root->Find(path);
        return o != nullptr ? o->GetComponent<engine::Text>() : nullptr;
    };
    self->LookingClientsContainer = root->Find(looking);
    self->JoinLobbyContainer = root->Find(lobby);
    self->FoundedPlayersCountLabel = text("Panel/LookingClientsContainer/FoundedPlayersCountText");
    self->PlayerNameLabel = text("Panel/LookingClientsContainer/PlayerNameBox/PlayerNameText");
    self->JoinLobbyActionButton = root->Find("Panel/JoinLobbyContainer/JoinLobbyActionButton");
    self->JoinLobbyActionButtonLabel = text("Panel/JoinLobbyContainer/JoinLobbyActionButton/Label");
    self->UserComponent = UserComponentCtrl::Attach(root->Find("Panel/JoinLobbyContainer/UserComponent"));
    self->OpponentComponent =
        UserComponentCtrl::Attach(root->Find("Panel/JoinLobbyContainer/OpponentComponent"));
    // The handlers capture the raw pointer and must not be called after the window is destroyed.
    b.handlers["OnClickHostButton"] = [self] { self->OnClickHostButton(); };
    b.handlers["OnClickJoinButton"] = [self] { self->OnClickJoinButton(); };
    b.handlers["OnClickRightButton"] = [self] { self->OnClickRightButton(); };
    b.handlers["OnClickLeftButton"] = [self] { self->OnClickLeftButton(); };
    b.handlers["OnClickJoinLobbyActionButton"] = [self] { self->OnClickJoinLobbyActionButton(); };
    b.handlers["OnClickBackButton"] = [self] { self->OnClickBackButton(); };
    return b;
}
