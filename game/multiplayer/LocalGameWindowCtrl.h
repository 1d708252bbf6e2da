#pragma once

#include <string>
#include <vector>

#include "multiplayer/ServerDiscovery.h"

class MultiplayerController;

// The lobby of a local-network game: the search page's host list, its selection and texts, and
// the rules of the join and start buttons. The window's widgets bind to these once the window
// template exists.
class LocalGameWindowCtrl {
public:
    static inline LocalGameWindowCtrl* instance = nullptr;

    bool lookingClientsShown = false;  // the search page
    bool joinLobbyShown = false;       // the lobby page
    bool joinLobbyActionButtonShown = false;
    std::string JoinLobbyActionButtonText;
    std::string FoundedPlayersCountText;
    std::string PlayerNameText;
    // The last message window asked for, and for how long.
    std::string message;
    float messageSeconds = 0.0f;
    int _selectedConnectionIndex = 0;

    explicit LocalGameWindowCtrl(MultiplayerController& controller);
    ~LocalGameWindowCtrl();

    void SetOptions();
    void ActivateLookingClientsPage(bool on);
    void ActivateJoinLobbyPage(bool on);
    void OnClickHostButton();
    void OnClickJoinButton();
    void OnClickRightButton();
    void OnClickLeftButton();
    void UpdateConnectionInfos(const std::vector<ServerDiscovery::ConnectionInfo>& list);
    void RefreshUI();
    void OnClickJoinLobbyActionButton();
    // Back on the lobby page returns to the search page and ends the quick game; on the search
    // page it leaves the window (false).
    bool OnClickBackButton();

private:
    MultiplayerController& _controller;
    std::vector<ServerDiscovery::ConnectionInfo> _connections;
};
