/*
 * Registers the builders of the loading and main scenes and carries start-up from the first to the
 * second. Main's Awake imports the configuration, loads the items and creates the progress store;
 * the store's ready callback starts a routine that loads the main scene in the background, and its
 * activation leads to the sound manager's and then the battle manager's Init. Main's object
 * outlives the scene change because these routines run on it. Failures that stop start-up go
 * through FailStartup, which keeps the message and quits. RegisterScenes has to run before either
 * scene is loaded.
 */
#include "app/Main.h"

#include <cstdio>

#include "battle/AIController.h"
#include "battle/SceneController.h"
#include "data/Config.h"
#include "data/Items.h"
#include "data/RoutineHost.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/PlatformServices.h"
#include "engine/random/Random.h"
#include "engine/storage/Storage.h"
#include "multiplayer/MultiplayerController.h"
#include "multiplayer/MultiplayerWindows.h"
#include "presentation/BattleViewTemplates.h"
#include "presentation/FieldArt.h"
#include "presentation/SoundController.h"
#include "progress/LocalStore2.h"
#include "progress/LocalizationController.h"
#include "progress/WorldClock.h"
#include "services/AdController.h"
#include "services/AnalyticsController.h"
#include "services/ConsentInitializer.h"
#include "services/DebugListener.h"
#include "services/InAppReviewController.h"
#include "services/LocalAdProvider.h"
#include "services/LocalNotificationController.h"
#include "services/MediationController.h"
#include "services/RemoteConfigController.h"
#include "services/SessionBanner.h"
#include "ui/ProgressPanelCtrl.h"
#include "ui/TutorialScripts.h"
#include "ui/UIController.h"
#include "ui/WindowController.h"
#include "ui/WindowHost.h"

namespace {

// The desktop forms of the phone services, for the whole run.
void AttachAdServices() {
    // Static, because the services are handed the addresses of these objects, which must stay
    // valid until the process ends. Building the loading scene again reuses the same four. The
    // local rewarded id stands in when the configured one is empty.
    static LocalAdProvider provider(__Config::adRewardedId.empty() ? MediationController::kLocalRewardedId
                                                                   : __Config::adRewardedId);
    static PrefsConsentService consent;
    static StoreLinkReviewService review;
    static engine::DesktopLinkOpener opener;

    engine::AdMediation::SetCurrent(&provider);
    engine::ConsentService::SetCurrent(&consent);
    engine::ReviewService::SetCurrent(&review);
    engine::LinkOpener::SetCurrent(&opener);
}

// Two decimals for the log, so 0.3 reads "0.30".
std::string ProgressText(float progress) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", progress);
    return text;
}

}  // namespace

// Only stores the two builders; the objects come into being when a scene is loaded, so flags such
// as `windowsWanted` are read at that time and must be set before the load.
void Main::RegisterScenes() {
    engine::SceneManager::Register(kLoadingScene, [] {
        auto* panel = engine::GameObject::Create("ProgressPanel")->AddComponent<ProgressPanelCtrl>();
        auto* main = engine::GameObject::Create("Main")->AddComponent<Main>();
        main->ProgressPanel = panel;
        AttachAdServices();
        auto* services = engine::GameObject::Create("AdServices");
        services->AddComponent<MediationController>();
        services->AddComponent<RemoteConfigController>();
        services->AddComponent<InAppReviewController>();
    });
    engine::SceneManager::Register(kMainScene, [] {
        // The battle's units, stages, backgrounds and effects are templates the battle manager
        // pools and instantiates by name.
        BattleViewTemplates::Register();
        if (FieldArt::enabled) FieldArt::Register();
        MultiplayerWindows::Register();
        engine::GameObject::Create("SoundController")->AddComponent<SoundController>();
        engine::GameObject::Create("UIController")->AddComponent<UIController>();
        engine::GameObject::Create("TutorialController")->AddComponent<TutorialScripts>();
        // With the flag off the scene gets no window host but everything else, so a run without
        // windows still has its battle and sound managers.
        if (windowsWanted) WindowHost::Build();
        // In the main scene, where the window manager that shows its form runs.
        engine::GameObject::Create("ConsentInitializer")->AddComponent<ConsentInitializer>();
        engine::GameObject::Create("AnalyticsController")->AddComponent<AnalyticsController>();
        engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
        engine::GameObject::Create("AIController")->AddComponent<AIController>();
        engine::GameObject::Create("MultiplayerController")->AddComponent<MultiplayerController>();
        engine::GameObject::Create("AdController")->AddComponent<AdController>();
        engine::GameObject::Create("session")->AddComponent<session>();
        // The menu's banner placement; it counts this process's session when first enabled.
        engine::GameObject::Create("menubanner")->AddComponent<menubanner>();
        if (__Config::IsDevelopment()) {
            // The log console: F12 shows and hides it.
            auto* console = engine::GameObject::Create("DebugListener")->AddComponent<DebugListener>();
            console->m_ToggleKey = engine::KeyCode::F12;
            console->SetConsoleEnabled(true);
        }
        // Schedules only when the binary attached the desktop's notifier (tests never do).
        engine::GameObject::Create("LocalNotificationController")
            ->AddComponent<LocalNotificationController>();
        // Both start themselves: the table is read only with localisation switched on, and the
        // web clock's first request goes out now.
        engine::GameObject::Create("LocalizationController")->AddComponent<LocalizationController>();
        engine::GameObject::Create("WorldClock")->AddComponent<WorldClock>();
    });
}

void Main::Awake() {
    // Only the first Main does the work. A later one leaves here with `loadFirstTime` false, which
    // also silences its Start, and it does not become `instance`, so destroying it leaves the
    // shared state alone.
    loadFirstTime = !created;
    if (!loadFirstTime) return;
    instance = this;
    // The configuration store and the image loader run their routines on this object.
    RoutineHost::Set(this);
    // The load routine starts in the loading scene and must still be alive when the main scene
    // replaces it; an object that went with its scene would take the routine along.
    engine::DontDestroyOnLoad(GetGameObject());
    created = true;
    UIController::restartApp = [](bool reset) { Restart(reset); };
    // Cleared for each new start-up, so a second one in the same process does not show the outcome
    // of the first.
    handedOver = false;
    startupError.clear();
    engine::Log::Step("Start-up: begins");
    SetProgress(0.1f);

    // Its constructor starts the promotion preload on this Main.
    _items = std::make_unique<Items>();
    // The legacy store is never used: __Config::usesLocalStore2 is fixed to true.
    static_assert(__Config::usesLocalStore2, "the legacy store is not wired into start-up");

    engine::Application::targetFrameRate = 60;
    engine::Application::sleepTimeout = engine::SleepTimeout::NeverSleep;
    engine::Log::Info("Start-up: frame rate target 60, screen never sleeps");

    configObject = std::make_unique<::AppConfig>();
    // Leaving here means no store is created, so no main scene is loaded; the failure has already
    // been logged and the quit requested.
    if (!_ImportConfig()) return;

    // The callback runs inside the load; the layout text routine starts when it has returned.
    _items->LoadConfigs(*configObject, [this] {
        engine::Log::Info("Items loaded");
        SetProgress(0.3f);
        // The ready callback leads to routines that wait first, 0.2 s before a load or until the
        // end of the frame when already in the main scene, so the hand-over comes after the layout
        // text below was tried.
        _store = std::make_unique<LocalStore2>([this] { _OnStoreReady(); });
        engine::Log::Step("Start-up: progress store ready");
    });
    // The result is only logged. A missing text does not stop start-up, and _OnLoadedMainScene
    // tries once more before the battle manager needs it.
    if (_items->GetMissionConfig())
        engine::Log::Step("Start-up: campaign layout text read");
    else
        engine::Log::Info("Start-up: no campaign layout text among the shipped files");
}

void Main::Start() {
    if (!loadFirstTime || StartupFailed()) return;
    // Only logs: nothing waits for the analytics library.
    const engine::DependencyStatus status = engine::PlatformServices::CheckDependencies();
    if (status != engine::DependencyStatus::Available)
        engine::Log::Error("Start-up: analytics dependencies unavailable: " +
                           std::string(engine::DependencyStatusName(status)));
}

// A Main that is not the current one must not touch what the current one owns. For the current
// one, the store goes before the items, the reverse of the order they were made in, and clearing
// `created` lets a later Main start afresh.
void Main::OnDestroy() {
    if (instance != this) return;
    _store.reset();
    _items.reset();
    instance = nullptr;
    created = false;
    handedOver = false;
    UIController::restartApp = nullptr;
}

// Each way to fail reports its own reason through FailStartup before returning false, so the
// caller only has to stop.
bool Main::_ImportConfig() {
    const std::filesystem::path& assets = engine::Storage::AssetsDir();
    // Used in messages alone; the reading below goes by the bare document name. Without an assets
    // folder the text still shows a path, "assets/" and the name.
    const std::string where = assets.empty() ? "assets/" + AppConfig : (assets / AppConfig).string();
    if (assets.empty()) {
        FailStartup("Cannot start: no assets folder was found, so the configuration document " + where +
                    " cannot be read");
        return false;
    }
    std::optional<std::string> text = engine::Storage::ReadAssetText(AppConfig);
    // Tells a document that could not be read from one that is empty: an empty text passes here
    // and is left for the import to judge.
    if (!text) {
        FailStartup("Cannot start: the configuration document " + where + " cannot be read");
        return false;
    }
    std::string error;
    if (!_items->ImportConfig(*text, *configObject, error)) {
        FailStartup("Cannot start: the configuration document " + where + " cannot be imported: " + error);
        return false;
    }
    engine::Log::Step("Start-up: configuration imported from " + where);
    return true;
}

// The message is stored before the quit, so it can still be looked up after the run. Control comes
// back to the caller, which must return by itself.
void Main::FailStartup(const std::string& message) {
    startupError = message;
    engine::Log::Error(message);
    engine::Application::Quit();
}

// There are two ways to the same hand-over: directly when the main scene is already active, or
// through the background load, whose completion calls OnLoadedMainScene.
void Main::_OnStoreReady() {
    if (engine::SceneManager::ActiveSceneName() == kMainScene) {
        engine::Log::Info("Start-up: already in MainScene; no background load");
        OnLoadedMainScene();
        return;
    }
    StartCoroutine(_LoadMainScene());
}

// No scene is reloaded and no progress is touched, whatever `reset` says: the open windows are
// closed first, so that the main menu is shown with none of them left. Either controller may be
// absent, and its step is then skipped.
void Main::Restart(bool reset) {
    if (reset) engine::Log::Info("Restart: there is no legacy store to reset");
    if (WindowController::instance != nullptr) WindowController::instance->CloseAllWindows();
    if (UIController::instance != nullptr) UIController::instance->ShowMainMenuWindow();
}

void Main::OnMessagePopupComplete(int /*state*/) {
    nativeMessageWindowShow = false;
    Restart(false);
}

// Does nothing once the main scene is active or when the panel is gone, so callers need not check.
// In those cases the progress is not logged either.
void Main::SetProgress(float progress) {
    if (engine::SceneManager::ActiveSceneName() == kMainScene) return;
    ProgressPanelCtrl* panel = ProgressPanel.Get();
    if (panel == nullptr) return;
    panel->SetProgress(progress);
    engine::Log::Info("Start-up: progress " + ProgressText(progress));
}

// The random steps use ranges that meet without overlapping, 0.4 to 0.6, 0.6 to 0.7 and 0.7 to
// 0.9, after the fixed 0.1 and 0.3, so the bar never moves back.
engine::Routine Main::_LoadMainScene() {
    co_await engine::WaitForSeconds(0.2f);
    engine::Log::Info("Start-up: loading MainScene in the background");
    _asyncLoad = engine::SceneManager::LoadSceneAsync(kMainScene);
    if (_asyncLoad == nullptr) {
        FailStartup("Cannot start: the scene \"" + std::string(kMainScene) + "\" is not registered");
        co_return;
    }
    // Set before the next wait; otherwise the main scene could take over while the later progress
    // steps are still to come.
    _asyncLoad->allowSceneActivation = false;
    SetProgress(engine::Random::Range(0.4f, 0.6f));
    co_await engine::WaitForSeconds(0.2f);
    // A held load stops at 0.9.
    while (_asyncLoad->Progress() < 0.9f)
        co_await engine::NextFrame();
    SetProgress(engine::Random::Range(0.6f, 0.7f));
    co_await engine::WaitForSeconds(0.2f);
    SetProgress(engine::Random::Range(0.7f, 0.9f));
    // Released after the last progress step, since SetProgress ignores calls once the main scene
    // is active.
    _asyncLoad->allowSceneActivation = true;
    // Goes through `instance` instead of capturing this Main, which may have been destroyed by the
    // time the load completes.
    _asyncLoad->Completed().Add([] {
        if (instance == nullptr) return;
        engine::Log::Step("Start-up: MainScene activated");
        instance->OnLoadedMainScene();
    });
}

void Main::OnLoadedMainScene() {
    if (instance != nullptr) instance->StartCoroutine(instance->_OnLoadedMainScene());
}

// Waits for the end of the frame first, so the objects of the new scene have the rest of it to
// themselves before the managers are initialised.
engine::Routine Main::_OnLoadedMainScene() {
    co_await engine::WaitForEndOfFrame();
    // The first campaign battle builds its field from the layout text: make sure it is read before
    // the battle manager can start one.
    if (Items::instance != nullptr && !Items::instance->GetMissionConfig())
        Items::instance->_ReadMissionConfig();
    engine::Log::Step("Start-up: handing over to the sound manager and the battle manager");
    // Sound comes first because the battle manager's Init may go straight into a battle.
    if (SoundController::instance != nullptr) {
        engine::Log::Info("Start-up: sound manager Init");
        SoundController::instance->Init();
    } else {
        engine::Log::Warning("Start-up: no sound manager in the main scene");
    }
    if (SceneController::instance != nullptr) {
        engine::Log::Info("Start-up: battle manager Init");
        SceneController::instance->Init();
    } else {
        engine::Log::Warning("Start-up: no battle manager in the main scene");
    }
    // Set last, so whoever waits for it finds both Init calls done. A missing manager only logs a
    // warning and does not hold it back.
    handedOver = true;
}
