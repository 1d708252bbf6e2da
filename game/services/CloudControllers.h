/*
 * Declares two controllers, each reached through its static `instance`: one tracks the sign-in and
 * cloud state, the other offers web calls and a texture cache. Their state is public, so code
 * outside can change the flags that the methods test.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/image/Texture.h"

// Game-services sign-in and leaderboard. The service is never available in this build: the status
// stays NOT_CONNECTED and every sign-in fails at once.
class GameServicesController : public engine::Component {
public:
    // Zero means CONNECTING, so a status that is merely zeroed does not read as signed out;
    // connectionStatus therefore names its start value.
    enum class ConnectionStatus { CONNECTING = 0, NOT_CONNECTED = 1, CONNECTED = 2 };

    // Set by the first controller to awake and null again once that one is destroyed.
    static inline GameServicesController* instance = nullptr;

    ConnectionStatus connectionStatus = ConnectionStatus::NOT_CONNECTED;
    // Login tests this before anything else; while it is false, connectionStatus does not change
    // there.
    bool isServiceAvalable = false;
    bool isAuthenticated = false;
    bool synced = false;
    // Gates SyncLoad and SyncUpload. A successful OnKeyValueStoreInitialised raises it, and no
    // method of this class lowers it.
    bool isCloudInitialized = false;
    bool keyValueStoreChanged = false;
    // Written by Login once the service counts as available; Init passes true.
    bool loginFromAppStart = false;
    const std::string gameProgressKey = "game_save_data";

    void Login(const std::function<void(bool)>& callback, bool isLoginFromAppStart);
    void Logout(const std::function<void()>& callback);
    void Init(const std::function<void(bool)>& callback);
    void PostToLeaderboard(long long score);
    void ShowLeaderboardUI(const std::string& leaderboardId);
    void SyncWithCloud();
    void PostAllLeaderBoards();
    void OnKeyValueStoreInitialised(bool success);
    // Gives -1 when the text holds no integer XP. Being static, it works without a controller.
    static int GetXPFromData(const std::string& text);
    void SyncLoad(const std::string& text);
    void SyncUpload();
    void SaveGameProgress();

protected:
    void Awake() override;
    void OnDestroy() override;
};

// The web-API client. Requests have no effect and never call back; the texture cache answers.
class APIController : public engine::Component {
public:
    static inline APIController* instance = nullptr;

    // Looked up by the exact path given to TryGetTexture. An entry keeps its texture alive for as
    // long as it stays in the map.
    std::map<std::string, std::shared_ptr<engine::Texture>> cachedTextures;
    bool connectionLost = false;

    void Post(const std::string& url, const std::string& data,
              const std::function<void(std::string)>& callback);
    void Get(const std::string& url, const std::string& data,
             const std::function<void(std::string)>& callback);
    void API(const std::string& url, const std::string& data,
             const std::function<void(std::string)>& callback);
    bool TryGetTexture(const std::string& path, std::shared_ptr<engine::Texture>& texture) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Names the LocalStore::OnApiPost subscription for its removal in OnDestroy.
    engine::EventHandle _linkHandle = 0;
};
