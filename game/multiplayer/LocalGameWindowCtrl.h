#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UITemplate.h"
#include "multiplayer/ServerDiscovery.h"
#include "ui/ClosableWindowCtrl.h"

class MultiplayerController;
class UserComponentCtrl;
namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The lobby of a local-network game: the search page's host list, its selection and texts, and
// the lobby page with both players and, for the host, the start button.
class LocalGameWindowCtrl : public ClosableWindowCtrl {
public:
    static inline LocalGameWindowCtrl* instance = nullptr;

    engine::GameObject* LookingClientsContainer = nullptr;
    engine::GameObject* JoinLobbyContainer = nullptr;
    engine::Text* FoundedPlayersCountLabel = nullptr;
    engine::Text* PlayerNameLabel = nullptr;
    engine::GameObject* JoinLobbyActionButton = nullptr;
    engine::Text* JoinLobbyActionButtonLabel = nullptr;
    UserComponentCtrl* UserComponent = nullptr;
    UserComponentCtrl* OpponentComponent = nullptr;

    // What the pages show (also read by tests).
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

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void ActivateLookingClientsPage(bool on);
    void ActivateJoinLobbyPage(bool on);
    void OnClickHostButton();
    void OnClickJoinButton();
    void OnClickRightButton();
    void OnClickLeftButton();
    void UpdateConnectionInfos(const std::vector<ServerDiscovery::ConnectionInfo>& list);
    void RefreshUI();
    void Refresh();
    void OnClickJoinLobbyActionButton();
    // On the lobby page: back to the search page, the quick game ended. On the search page: the
    // window closes and the multiplayer window opens.
    void OnClickBackButton() override;
    void OnClickHomeButton() override;
    void Close() override;

    static engine::UIBindings Bindings(LocalGameWindowCtrl* self);

protected:
    void OnDestroy() override;

private:
    void _ShowMessage(const std::string& text, float seconds);

    std::vector<ServerDiscovery::ConnectionInfo> _connections;
    engine::Ref<ServerDiscovery> _discovery;
};
