#include "app/GameRunner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/BattleBoxView.h"
#include "app/BattleRunner.h"
#include "app/GameStatus.h"
#include "app/Main.h"
#include "data/Config.h"
#include "engine/backend/sdl/SdlClipboard.h"
#include "engine/backend/sdl/SdlFont.h"
#include "engine/backend/sdl/SdlVideo.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/image/ImageCodec.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Graphics.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISpriteLoader.h"
#include "presentation/FieldArt.h"
#include "services/PerformanceTestScene.h"

namespace {
// Headless runs without --frames stop after ten seconds of game time.
constexpr long long kDefaultHeadlessFrames = 600;
}  // namespace

namespace GameRunner {

void OpenLog(const CommandLine& options) {
    engine::Log::SetVerbose(options.verbose);
    engine::Storage::InitDataDir(options.dataDir);
    // A folder that cannot be used is reported once, by start-up.
    if (engine::CheckWritableFolder(engine::Storage::DataDir()))
        engine::Log::OpenFile(engine::Storage::DataDir() / "mudfront.log");
}

bool Start(const CommandLine& options) {
    // A missing assets folder is logged here; start-up then names the file it could not read.
    engine::Storage::Init(options.dataDir, options.assetsDir);
    engine::Log::Step("Data folder " + engine::Storage::DataDir().string());
    if (!engine::Storage::AssetsDir().empty()) {
        const auto& generated = engine::Storage::GeneratedAssetsDir();
        engine::Log::Step("Assets " + engine::Storage::AssetsDir().string() +
                          (generated.empty() || generated == engine::Storage::AssetsDir()
                               ? std::string()
                               : " and " + generated.string()));
    }
    // Without a usable data folder every save would fail and the progress be lost at exit.
    std::string reason;
    if (!engine::CheckWritableFolder(engine::Storage::DataDir(), &reason)) {
        Main::FailStartup("Cannot start: the data folder " + engine::Storage::DataDir().string() +
                          " cannot be used (" + reason + "), so no progress could be saved");
        return false;
    }
    engine::Prefs::Open(engine::Storage::DataDir());

    // The UI art, before any window template names a sprite.
    engine::Log::Step("UI sprites " + std::to_string(engine::UISpriteLoader::LoadAll()));

    Main::RegisterScenes();
    if (options.performanceTest) {
        PerformanceTestScene::Register();
        engine::SceneManager::LoadScene(PerformanceTestScene::kName);
        engine::Log::Step("Performance test scene loaded");
        return true;
    }
    engine::SceneManager::LoadScene(Main::kLoadingScene);
    return !Main::StartupFailed();
}

bool RunUntilMainMenu(long long maxFrames) {
    for (long long frame = 0; frame < maxFrames; ++frame) {
        if (Main::handedOver) return true;
        if (Main::StartupFailed() || engine::Application::IsQuitRequested()) return false;
        engine::Runtime::Step(kFrameTime);
    }
    return Main::handedOver;
}

int Finish(int code) {
    engine::Runtime::Reset();
    engine::Prefs::Close();
    return code;
}

}  // namespace GameRunner

namespace {

engine::VideoOptions VideoFor(const CommandLine& options, bool offscreen) {
    engine::VideoOptions video;
    video.width = options.windowWidth;
    video.height = options.windowHeight;
    if (offscreen && video.width == 0) {
        video.width = engine::SdlVideo::kDefaultWidth;
        video.height = engine::SdlVideo::kDefaultHeight;
    }
    video.offscreen = offscreen;
    video.keepLastFrame = !options.screenshot.empty() || !options.screenshotOnSignal.empty();
    return video;
}

// The last screen frame drawn, as a PNG file. False (logged) when there is none or it cannot be
// written.
bool WriteScreenshot(const std::string& file) {
    engine::Texture frame;
    if (!engine::Graphics::ReadScreen(frame)) {
        engine::Log::Error("Screenshot: no frame was drawn; " + file + " not written");
        return false;
    }
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(frame);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (png.empty() || !out) {
        engine::Log::Error("Screenshot: cannot write " + file);
        return false;
    }
    engine::Log::Step("Screenshot " + std::to_string(frame.Width()) + "x" + std::to_string(frame.Height()) +
                      " written to " + file);
    return true;
}

// The game in a window: start-up, then the game's own screens at 60 frames per second until the
// window closes or the frame limit is reached; with `--autoplay`, campaign battles autoplayed one
// after another and drawn by the battle box view instead.
int RunWindowed(const CommandLine& options, engine::SdlVideo& video) {
    const auto opened = std::chrono::steady_clock::now();
    auto sinceOpened = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
    };
    engine::Graphics::SetBackend(&video.Renderer());
    engine::SdlFont::Install();
    engine::SdlClipboard::Install();
    engine::UIRenderer::Install();
    // The developers' console draws through ImGui in development builds.
    if (__Config::IsDevelopment()) engine::ImmediateGui::Install();
    BattleBoxView::Create();
    const long long maxFrames = options.frames;
    long long frame = 0;
    auto more = [&] {
        return (maxFrames < 0 || frame < maxFrames) && !engine::Application::IsQuitRequested();
    };
    // For drivers outside the game: the status file and screenshots on a signal.
    std::optional<GameStatus::StatusFile> status;
    if (!options.statusFile.empty()) status.emplace(options.statusFile);
    GameStatus::SignalShots shots;
    if (!options.screenshotOnSignal.empty()) shots.Install(options.screenshotOnSignal);
    auto step = [&] {
        const double start = sinceOpened();
        engine::Runtime::Step(GameRunner::kFrameTime);
        const bool clicked = engine::Input::GetMouseButtonDown(0) || engine::Input::GetMouseButtonUp(0);
        video.EndFrame();
        ++frame;
        shots.AfterFrame();
        if (status) status->AfterFrame(frame, start, sinceOpened(), clicked);
    };
    // A person plays: start-up opens the main menu (or a new player's first battle) and the
    // windows take it from there.
    if (!options.autoplay) {
        Main::windowsWanted = true;
        while (more() && !Main::StartupFailed())
            step();
        Main::windowsWanted = false;
        char closed[96];
        std::snprintf(closed, sizeof closed, "Window closed after %lld frames", frame);
        engine::Log::Step(closed);
        const bool shot = options.screenshot.empty() || WriteScreenshot(options.screenshot);
        engine::Graphics::SetBackend(nullptr);
        return Main::StartupFailed() || !shot ? 1 : 0;
    }
    while (more() && !Main::handedOver && !Main::StartupFailed())
        step();
    std::uint64_t seed = options.seed.value_or(1);
    std::unique_ptr<BattleRunner::Session> session;
    bool canAutoplay = true;
    while (more()) {
        if (Main::StartupFailed()) break;
        if (session == nullptr && canAutoplay && Main::handedOver) {
            session = BattleRunner::BeginAutoplay(seed++);
            canAutoplay = session != nullptr;
        }
        if (session != nullptr && !session->BeginFrame()) {
            BattleRunner::EndAutoplay(*session);
            session.reset();
            continue;
        }
        step();
        if (session != nullptr) session->EndFrame();
    }
    if (session != nullptr) {
        const BattleRunner::Result result = session->Finish();
        char stopped[160];
        std::snprintf(stopped, sizeof stopped, "Autoplay: %s stopped unfinished after %.2f s of game time",
                      result.label.c_str(), result.gameSeconds);
        engine::Log::Step(stopped);
    }
    if (status) status->Write(frame);
    char line[96];
    std::snprintf(line, sizeof line, "Window closed after %lld frames", frame);
    engine::Log::Step(line);
    bool written = true;
    if (!options.screenshot.empty()) written = WriteScreenshot(options.screenshot);
    engine::Graphics::SetBackend(nullptr);
    return Main::StartupFailed() || !written ? 1 : 0;
}

}  // namespace

int RunGame(const CommandLine& options) {
    // Only a run that draws dresses the battlefield; headless battles keep the bare templates.
    FieldArt::enabled = !options.headless || !options.screenshot.empty();
    // A start-up failure keeps its reason in Main::startupError and ends the run with code 1, here
    // or after the frames below; with a window wanted, that reason is also shown in a message box.
    if (!GameRunner::Start(options)) {
        // The terminal may be out of sight when the game was started from the desktop.
        if (!options.headless && Main::StartupFailed())
            engine::SdlVideo::ShowErrorBox("Mud Front", Main::startupError);
        return GameRunner::Finish(1);
    }

    if (!options.headless) {
        if (engine::SdlVideo::HasDisplay()) {
            std::unique_ptr<engine::SdlVideo> video = engine::SdlVideo::Open(VideoFor(options, false));
            if (video != nullptr && !video->IsOffscreen()) {
                const int code = RunWindowed(options, *video);
                if (Main::StartupFailed()) engine::SdlVideo::ShowErrorBox("Mud Front", Main::startupError);
                GameRunner::Finish(code);
                return code;
            }
            engine::Log::Warning("No window could be opened; running headless");
        } else {
            engine::Log::Step("No display; running headless");
        }
    }

    // Headless, a screenshot is one frame drawn off screen when the run ends (by then the
    // battle box view has built the picture of the last frame).
    std::unique_ptr<engine::SdlVideo> offscreen;
    if (!options.screenshot.empty()) {
        offscreen = engine::SdlVideo::Open(VideoFor(options, true));
        if (offscreen != nullptr) {
            engine::Graphics::SetBackend(&offscreen->Renderer(), false);
            engine::SdlFont::Install();
            engine::UIRenderer::Install();
            BattleBoxView::Create();
        }
    }
    auto capture = [&] {
        if (options.screenshot.empty()) return true;
        if (offscreen == nullptr) {
            engine::Log::Error("Screenshot: no off-screen renderer; " + options.screenshot + " not written");
            return false;
        }
        engine::Graphics::RenderFrame();
        const bool written = WriteScreenshot(options.screenshot);
        engine::Graphics::SetBackend(nullptr);
        return written;
    };

    if (options.autoplay) {
        if (!GameRunner::RunUntilMainMenu()) {
            engine::Log::Error("Start-up did not reach the main menu; no battle is played");
            return GameRunner::Finish(1);
        }
        bool written = true, taken = false;
        auto shoot = [&] {
            if (taken) return;
            taken = true;
            written = capture();
        };
        auto atTime = [&](double seconds) {
            if (options.screenshotTime >= 0.0 && seconds >= options.screenshotTime) shoot();
        };
        int code = BattleRunner::AutoplayOneBattle(options.seed.value_or(1), shoot, options.mission, atTime);
        if (!written) code = 1;
        return GameRunner::Finish(code);
    }

    const long long maxFrames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
    engine::Log::Step("Running headless for " + std::to_string(maxFrames) +
                      " frames at 60 frames per second");
    long long frames = 0;
    while (frames < maxFrames && !engine::Application::IsQuitRequested()) {
        // Headless frames take no time, but answers from the network do: while a request is in
        // flight a frame lasts up to its own sixtieth of a second, as in a window, so a run of N
        // frames hears what a player would. Nothing waits while no request is out.
        if (engine::HttpClient::Shared().PendingCount() > 0)
            engine::HttpClient::Shared().WaitForActivity(static_cast<int>(GameRunner::kFrameTime * 1000.0f));
        engine::Runtime::Step(GameRunner::kFrameTime);
        ++frames;
    }
    char line[128];
    std::snprintf(line, sizeof line, "Stopped after %lld frames, %.2f s of game time", frames,
                  engine::Time::time);
    engine::Log::Step(line);
    const bool written = capture();
    return GameRunner::Finish(Main::StartupFailed() || !written ? 1 : 0);
}
