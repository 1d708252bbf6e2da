/*
 * Reconciles local progress with a cloud save by comparing XP, and holds the key-value store and
 * cloud record controllers. Synchronize loads the cloud text, and _DecideOnCloudText then either
 * applies it with SyncLoad or sends the local data with SyncUpload. Loading and saving share
 * loadedData and isProcessing, so they must not overlap. CloudControllerTest raises the XP in
 * CloudController's record and displays it.
 */
#include "services/CloudSaveControllers.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "progress/LocalStore.h"
#include "progress/UtilsScene.h"
#include "services/CloudControllers.h"
#include "ui/UIController.h"

namespace {

int XPOf(const std::string& text) {
    return GameServicesController::GetXPFromData(text);
}

void ShowSynchronizing() {
    if (UIController::instance != nullptr)
        UIController::instance->ShowOverlayMessageWindow("Synchronizing..", 0.0f);
}

void CloseOverlay() {
    if (UIController::instance != nullptr) UIController::instance->CloseOverlayMessageWindow();
}

}  // namespace

// ---- Cloud save ----

void PlayServicesController::Awake() {
    // The first controller stays registered; a later one returns here without being made
    // persistent.
    if (instance != nullptr && instance != this) return;
    instance = this;
    engine::DontDestroyOnLoad(GetGameObject());
    connectionStatus = ConnectionStatus::NOT_CONNECTED;
}

void PlayServicesController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayServicesController::Synchronize(const std::function<void()>& callback, bool restartAppNeeded) {
    // Cleared first, so that the delayed upload in SaveGameProgress holds back until a side has
    // been chosen.
    synced = false;
    if (!Utils::IsNetworkConnected() || connectionStatus != ConnectionStatus::CONNECTED) {
        // Offline or signed out, the callback still runs, and does so before Synchronize returns,
        // so the caller can carry on with local data.
        if (callback) callback();
        return;
    }
    if (synchronizeWindowNeeded) ShowSynchronizing();
    LoadDataFromCloud([this, callback, restartAppNeeded](const std::string& text) {
        _DecideOnCloudText(text, callback, restartAppNeeded);
    });
}

void PlayServicesController::_DecideOnCloudText(const std::string& text,
                                                const std::function<void()>& callback, bool restartNeeded) {
    // Failure arrives as this marker in place of a save. `synced` stays false, so SaveGameProgress
    // does not overwrite a cloud save that could not be read.
    if (text == "FAILED") {
        CloseOverlay();
        if (callback) callback();
        return;
    }
    // LoadDataFromCloud empties loadedData and ProcessCloudData leaves it so when no bytes came,
    // so an empty text means that the cloud has no save yet.
    if (text.empty()) {
        engine::Log::Info("test_3");
        SyncUpload(callback);
        return;
    }
    engine::Log::Info("test_4");
    const int local = LocalStore::instance != nullptr ? LocalStore::instance->GetXP() : 0;
    // The higher XP wins and a tie loads the cloud. With 100 local, a cloud save of 90 is
    // replaced, while 100 or 120 is loaded. An unreadable text counts as -1 and so loses even to
    // 0.
    if (XPOf(text) < local)
        SyncUpload(callback);
    else
        SyncLoad(text, callback, restartNeeded);
}

namespace {

// Waits frame by frame until isProcessing is cleared. The callback is taken by value so that the
// coroutine holds its own copy after LoadDataFromCloud has returned.
engine::Routine WaitForCloud(PlayServicesController* self, std::function<void(const std::string&)> callback) {
    while (self->isProcessing)
        co_await engine::NextFrame();
    // Passes loadedData itself by reference. SaveDataToCloud overwrites that member, so the
    // receiver must not read the text after starting an upload.
    if (callback) callback(self->loadedData);
}

}  // namespace

void PlayServicesController::LoadDataFromCloud(const std::function<void(const std::string&)>& callback) {
    // Raised before the routine starts; otherwise the wait could end at once and the empty text
    // would pass for a missing cloud save.
    isProcessing = true;
    loadedData.clear();
    StartCoroutine(WaitForCloud(this, callback));
}

// Must run before isProcessing is cleared, because WaitForCloud reads loadedData as soon as it
// finds the flag down.
void PlayServicesController::ProcessCloudData(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) {
        engine::Log::Info("No Data saved to the cloud");
        return;
    }
    loadedData = BytesToString(bytes);
}

// Copies byte for byte with no change of encoding, zero bytes included, so StringToBytes restores
// the same bytes.
std::string PlayServicesController::BytesToString(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<unsigned char> PlayServicesController::StringToBytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

void PlayServicesController::SaveDataToCloud(const std::function<void(bool)>& callback) {
    // A running load or save still needs loadedData, so a second request is refused with false
    // instead of being queued.
    if (isProcessing || connectionStatus != ConnectionStatus::CONNECTED) {
        if (callback) callback(false);
        return;
    }
    // The outcome is not known yet, so the callback is stored here and not run.
    saveDataToCloudCallback = callback;
    loadedData =
        LocalStore::instance != nullptr ? LocalStore::instance->GetUserData().Print() : std::string();
    engine::Log::Info("saving data to cloud");
    isProcessing = true;
}

void PlayServicesController::SyncLoad(const std::string& text, const std::function<void()>& callback,
                                      bool restartNeeded) {
    engine::Log::Info("SyncLoad");
    CloseOverlay();
    const auto parsed = engine::json::Parse(text);
    if (parsed && LocalStore::instance != nullptr) LocalStore::instance->SetUserData(parsed.value);
    synced = true;
    // The restart hook may be unset, so it is tested as well. It runs before the callback and
    // after the loaded data has been handed to LocalStore.
    if (restartNeeded && restartApp) restartApp();
    if (callback) callback();
}

void PlayServicesController::SyncUpload(const std::function<void()>& callback) {
    engine::Log::Info("SyncUpload");
    // Set before the save because SaveDataToCloud may run its callback at once, and that code
    // should already find `synced` true.
    synced = true;
    SaveDataToCloud([callback](bool success) {
        engine::Log::Info(std::string("SyncUpload success: ") + (success ? "True" : "False"));
        // Runs after a failed save too, so whoever waits for the synchronisation is not held up by
        // it.
        if (callback) callback();
    });
    CloseOverlay();
}

int PlayServicesController::GetXPFromData(const std::string& text) {
    return XPOf(text);
}

void PlayServicesController::SaveGameProgress() {
    // Each call restarts the 0.1 s delay, so a burst of progress changes leads to one upload.
    CancelInvoke("SaveGameProgressWait");
    Invoke(
        "SaveGameProgressWait",
        [this] {
            // Tested when the delay ends, not when the save was asked for, so a connection lost in
            // between is noticed.
            if (Utils::IsNetworkConnected() && synced) SaveDataToCloud(nullptr);
            if (GameServicesController::instance != nullptr &&
                GameServicesController::instance->connectionStatus ==
                    GameServicesController::ConnectionStatus::CONNECTED &&
                LocalStore::instance != nullptr)
                (void)LocalStore::instance->GetXP();
        },
        0.1f);
}

// ---- Cloud key-value store ----

void CloudServicesController::Awake() {
    if (instance != nullptr && instance != this) return;
    instance = this;
    engine::DontDestroyOnLoad(GetGameObject());
}

void CloudServicesController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CloudServicesController::Init(const std::function<void()>& done) {
    engine::Log::Info("CloudServicesController");
    callback = done;
    // Lets the new callback run once, even if the one from an earlier Init has already run.
    callbackCalled = false;
}

void CloudServicesController::OnKeyValueStoreInitialised(bool success) {
    if (success) {
        engine::Log::Info("Cloud key-value store initialised");
        ShowSynchronizing();
    }
    // Success and failure both release the caller, at most once for each Init. The flag is set
    // before the call, so a report that arrives from inside the callback does not run it again.
    if (callback && !callbackCalled) {
        callbackCalled = true;
        callback();
    }
}

int CloudServicesController::GetXPFromData(const std::string& text) {
    return XPOf(text);
}

void CloudServicesController::SaveGameProgress() {
    CancelInvoke("SaveGameProgressWait");
    Invoke(
        "SaveGameProgressWait", [] {}, 0.1f);
}

// ---- The cloud record test ----

std::string CloudData::ToJson() const {
    engine::json::Value v = engine::json::Value::Object();
    // XPOf looks for this same key, so renaming it would make the record read as -1.
    v.Add("xp", engine::json::Value::Integer(xp));
    v.Add("campaignWins", engine::json::Value::Integer(campaignWins));
    return v.Print();
}

void CloudController::Awake() {
    // The latest controller takes over here, unlike in the two controllers above, which keep the
    // first.
    instance = this;
    engine::DontDestroyOnLoad(GetGameObject());
}

void CloudController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CloudController::SaveCloudData(const std::string& key, const CloudData& data) {
    const std::string text = data.ToJson();
    engine::Log::Info(text);
    // Kept only on the editor platform; the desktop build is not one.
    (void)key;
}

void CloudController::SaveCloudData() {
    if (myCloudData) SaveCloudData(cloudDataKey, *myCloudData);
}

void CloudControllerTest::Start() {
    // CloudController sets its instance in Awake, so that must have happened by now; without it no
    // subscription is made.
    if (CloudController::instance == nullptr) return;
    _handle = CloudController::instance->OnSynchronizeCompleteAction.Add([this] { _Show(); }, this);
}

void CloudControllerTest::OnDestroy() {
    // The handler captures `this` and has to be removed before this object goes. The controller
    // may have been destroyed first, hence the test.
    if (CloudController::instance != nullptr)
        CloudController::instance->OnSynchronizeCompleteAction.Remove(_handle);
}

void CloudControllerTest::OnClickButton() {
    CloudController* cloud = CloudController::instance;
    if (cloud == nullptr) return;
    // The first click creates the record; later clicks go on counting in the same one, which
    // belongs to the controller and so outlives this object.
    if (!cloud->myCloudData) cloud->myCloudData = std::make_unique<CloudData>();
    ++cloud->myCloudData->xp;
    cloud->SaveCloudData();
    _Show();
}

void CloudControllerTest::_Show() {
    CloudController* cloud = CloudController::instance;
    // Without a label or a record the text stays as it is, which also covers a synchronisation
    // that completes before the first click.
    if (text != nullptr && cloud != nullptr && cloud->myCloudData)
        text->SetText(std::to_string(cloud->myCloudData->xp));
}
