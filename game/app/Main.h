#pragma once

#include <memory>
#include <string>

#include "data/AppConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/routine/Routine.h"

class Items;
class LocalStore2;
class ProgressPanelCtrl;

// Boots the game from the loading scene and stays alive for the whole run: it imports the shipped
// configuration, opens the progress store, loads "MainScene" behind the progress bar and hands over
// to the sound manager and the battle manager. The configuration store and the image loader run
// their routines on it. Only the first Main does anything; a later one stays idle.
class Main : public engine::Component {
public:
    static inline Main* instance = nullptr;
    static inline bool created = false;
    static inline bool nativeMessageWindowShow = false;
    // Why start-up stopped (the file or folder and the problem); empty while start-up is sound.
    // With a window, this is the text of the message box shown before the game closes.
    static inline std::string startupError;
    // True once start-up has handed over to the battle manager (its Init has run).
    static inline bool handedOver = false;
    // The main scene builds the window host (the menus and windows): set by a run with a screen
    // that a person plays; headless runs and autoplay leave it off.
    static inline bool windowsWanted = false;

    static constexpr const char* kLoadingScene = "LoadingScene";
    static constexpr const char* kMainScene = "MainScene";

    // Registers "LoadingScene" (Main and its progress bar) and "MainScene" (the sound manager, the
    // UI facade, the analytics controller, the battle manager and the opponent, the multiplayer
    // session, the localisation table and the web clock).
    static void RegisterScenes();
    static bool StartupFailed() { return !startupError.empty(); }
    // Closes every window and opens the main menu. `reset` would ask for a reset of the legacy
    // store, which this build never creates.
    static void Restart(bool reset);
    // The end of a native message popup: the popup is gone, and the game restarts on the menu.
    void OnMessagePopupComplete(int state);
    // Stops start-up: keeps `message` in `startupError`, logs it as an error and asks to quit.
    static void FailStartup(const std::string& message);

    bool loadFirstTime = false;
    // The configuration document among the shipped files.
    std::string AppConfig = "gameconfig.json";
    engine::Ref<ProgressPanelCtrl> ProgressPanel;
    std::shared_ptr<engine::AsyncOperation> _asyncLoad;
    // The configuration asset the import fills; the store shares its lists.
    std::unique_ptr<::AppConfig> configObject;

    // Shows the value on the progress bar, except once "MainScene" is active.
    void SetProgress(float progress);
    // Starts the hand-over at the end of the current frame.
    void OnLoadedMainScene();
    engine::Routine _LoadMainScene();
    engine::Routine _OnLoadedMainScene();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool _ImportConfig();
    void _OnStoreReady();

    std::unique_ptr<Items> _items;
    std::unique_ptr<LocalStore2> _store;
};
