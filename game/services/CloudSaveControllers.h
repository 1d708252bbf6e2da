#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Text;
}

// Cloud save of the legacy progress document with an experience-based merge. Nothing completes a
// cloud load or save in this build (no service is reached), and the status never connects.
class PlayServicesController : public engine::Component {
public:
    enum class ConnectionStatus { CONNECTING = 0, NOT_CONNECTED = 1, CONNECTED = 2 };
    static inline PlayServicesController* instance = nullptr;

    ConnectionStatus connectionStatus = ConnectionStatus::NOT_CONNECTED;
    bool synced = false;
    bool synchronizeWindowNeeded = false;
    bool isProcessing = false;
    std::string loadedData;
    std::function<void(bool)> saveDataToCloudCallback;
    // Restarts the app after a cloud load that asks for it (the start-up sets it).
    static inline std::function<void()> restartApp;

    void Synchronize(const std::function<void()>& callback, bool restartAppNeeded);
    void LoadDataFromCloud(const std::function<void(const std::string&)>& callback);
    void ProcessCloudData(const std::vector<unsigned char>& bytes);
    static std::string BytesToString(const std::vector<unsigned char>& bytes);
    static std::vector<unsigned char> StringToBytes(const std::string& text);
    void SaveDataToCloud(const std::function<void(bool)>& callback);
    void SyncLoad(const std::string& text, const std::function<void()>& callback, bool restartNeeded);
    void SyncUpload(const std::function<void()>& callback);
    static int GetXPFromData(const std::string& text);
    void SaveGameProgress();
    // The merge rule on a loaded cloud text: upload, load or stop.
    void _DecideOnCloudText(const std::string& text, const std::function<void()>& callback,
                            bool restartNeeded);

protected:
    void Awake() override;
    void OnDestroy() override;
};

// A cloud key-value store; nothing calls it.
class CloudServicesController : public engine::Component {
public:
    static inline CloudServicesController* instance = nullptr;
    std::function<void()> callback;
    bool callbackCalled = false;
    const std::string gameProgressKey = "game_save_data";
    int maxRetryTime = 10;

    void Init(const std::function<void()>& done);
    void OnKeyValueStoreInitialised(bool success);
    static int GetXPFromData(const std::string& text);
    void SaveGameProgress();

protected:
    void Awake() override;
    void OnDestroy() override;
};

struct CloudData {
    int xp = -1;
    int campaignWins = -1;
    std::string ToJson() const;
};

// A test of the cloud record: saved as JSON and kept in the preferences only on the editor
// platform, which the desktop is not.
class CloudController : public engine::Component {
public:
    static inline CloudController* instance = nullptr;
    std::unique_ptr<CloudData> myCloudData;
    std::string cloudDataKey = "cloud_test_key";
    engine::Event<> OnSynchronizeCompleteAction;

    void SaveCloudData(const std::string& key, const CloudData& data);
    void SaveCloudData();
    void Test() {}

protected:
    void Awake() override;
    void OnDestroy() override;
};

// The test screen of the cloud record.
class CloudControllerTest : public engine::Component {
public:
    engine::Text* text = nullptr;
    void OnClickButton();
    void OnClickSecondButton() {}

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void _Show();
    engine::EventHandle _handle = 0;
};

// Empty in this build.
class NetworkConnectivityController : public engine::Component {};

class RemoteSettingsController : public engine::Component {
public:
    static inline RemoteSettingsController* instance = nullptr;
    float camZoom = 0.0f;

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
