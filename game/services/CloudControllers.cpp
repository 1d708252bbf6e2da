/*
 * Keeps the state of the game-services sign-in and of the web client, and links both to
 * LocalStore. Login fails at once while isServiceAvalable is false. SyncLoad puts a cloud text
 * into LocalStore, but not before OnKeyValueStoreInitialised has reported success. APIController
 * passes LocalStore's post events to Post, whose body is empty, and answers texture lookups from
 * its map.
 */
#include "services/CloudControllers.h"

#include "engine/core/GameObject.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "progress/LocalStore.h"

void GameServicesController::Awake() {
    // A second controller leaves the first registered but stays alive itself, whereas
    // APIController destroys its duplicate.
    if (instance != nullptr && instance != this) return;
    instance = this;
    engine::DontDestroyOnLoad(GetGameObject());
    connectionStatus = ConnectionStatus::NOT_CONNECTED;
}

void GameServicesController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameServicesController::Login(const std::function<void(bool)>& callback, bool isLoginFromAppStart) {
    keyValueStoreChanged = false;
    if (!isServiceAvalable) {
        // The callback runs before Login returns, so a caller must have its own state ready before
        // calling.
        if (callback) callback(false);
        return;
    }
    loginFromAppStart = isLoginFromAppStart;
    connectionStatus = ConnectionStatus::CONNECTING;
}

void GameServicesController::Logout(const std::function<void()>& callback) {
    // From another state nothing happens and the callback is not run, so a caller must not wait
    // for it.
    if (connectionStatus != ConnectionStatus::CONNECTED) return;
    connectionStatus = ConnectionStatus::NOT_CONNECTED;
    if (callback) callback();
}

void GameServicesController::Init(const std::function<void(bool)>& callback) {
    Login(callback, true);
}

void GameServicesController::PostToLeaderboard(long long) {}
void GameServicesController::ShowLeaderboardUI(const std::string&) {}
void GameServicesController::SyncWithCloud() {}

void GameServicesController::PostAllLeaderBoards() {
    if (connectionStatus != ConnectionStatus::CONNECTED) return;
    if (LocalStore::instance != nullptr) (void)LocalStore::instance->GetXP();
}

void GameServicesController::OnKeyValueStoreInitialised(bool success) {
    engine::Log::Info(std::string("Key-value store initialised: ") + (success ? "yes" : "no"));
    // A failure leaves the flag as it was, so an earlier success still counts.
    if (success) isCloudInitialized = true;
}

// Returns -1 for a text that does not parse, is not an object or has no integer "xp": {"xp":120}
// gives 120, while {"xp":"120"} and [] give -1. Callers can thus tell an unreadable save from one
// with 0 XP.
int GameServicesController::GetXPFromData(const std::string& text) {
    const auto parsed = engine::json::Parse(text);
    if (!parsed || !parsed.value.IsObject()) return -1;
    const engine::json::Value* xp = parsed.value.Find("xp");
    return xp != nullptr && xp->IsInteger() ? static_cast<int>(xp->AsInteger()) : -1;
}

void GameServicesController::SyncLoad(const std::string& text) {
    if (!isCloudInitialized) return;
    engine::Log::Info("SyncLoad");
    const auto parsed = engine::json::Parse(text);
    // A text that does not parse leaves the local data untouched.
    if (parsed && LocalStore::instance != nullptr) LocalStore::instance->SetUserData(parsed.value);
}

void GameServicesController::SyncUpload() {
    engine::Log::Info("step_3");
    if (!isCloudInitialized) return;
    engine::Log::Info("SyncUpload");
    if (LocalStore::instance != nullptr) (void)LocalStore::instance->GetUserData().Print();
}

void GameServicesController::SaveGameProgress() {
    // Cancelling first restarts the 0.1 s delay, so calls in quick succession do not pile up.
    CancelInvoke("SaveGameProgressWait");
    Invoke(
        "SaveGameProgressWait", [] {}, 0.1f);
}

void APIController::Awake() {
    if (instance != nullptr && instance != this) {
        // The duplicate returns before it subscribes; otherwise each post would be forwarded
        // twice.
        engine::Destroy(GetGameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(GetGameObject());
    // "PingServer" names no operation, so each call does nothing.
    RegisterInvokable("PingServer", [] {});
    InvokeRepeating("PingServer", 5.0f, 4.0f);
    // The handle is kept because OnDestroy needs it to remove this handler, which captures `this`.
    _linkHandle = LocalStore::OnApiPost.Add(
        [this](const std::string& path, const engine::json::Value& body) {
            Post(path, body.Print(), nullptr);
        },
        this);
}

void APIController::OnDestroy() {
    LocalStore::OnApiPost.Remove(_linkHandle);
    if (instance == this) instance = nullptr;
}

void APIController::Post(const std::string&, const std::string&, const std::function<void(std::string)>&) {}
void APIController::Get(const std::string&, const std::string&, const std::function<void(std::string)>&) {}
void APIController::API(const std::string&, const std::string&, const std::function<void(std::string)>&) {}

// Looks the path up without loading anything. A miss also clears `texture`, so the caller cannot
// go on using an older one by mistake; a hit shares ownership with the cache.
bool APIController::TryGetTexture(const std::string& path, std::shared_ptr<engine::Texture>& texture) const {
    auto it = cachedTextures.find(path);
    if (it == cachedTextures.end()) {
        texture.reset();
        return false;
    }
    texture = it->second;
    return true;
}
