// The battle: one frame with N live units (half on each side, spread over both halves of the
// field and walking towards each other), and whole battles played by the battle commander.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/BattleBoxView.h"
#include "app/BattleCommander.h"
#include "app/BattleRunner.h"
#include "app/CampaignProgress.h"
#include "app/GameRunner.h"
#include "app/Main.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/SceneItemWalkHelperCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlVideo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISpriteLoader.h"
#include "multiplayer/MultiplayerController.h"
#include "presentation/FieldArt.h"
#include "progress/WorldClock.h"
#include "ui/ToolTipComponentCtrl.h"
#include "ui/WindowController.h"
#include "ui/windows/GameOverlayWindowCtrl.h"

namespace {

constexpr int kRifleman = 56;

// Boots the game afresh on the shipped content in a temporary data folder, so that no pool grown by
// an earlier case slows the next one.
bool Boot() {
    static std::filesystem::path folder;
    if (Main::handedOver || SceneController::instance != nullptr) GameRunner::Finish(0);
    engine::Log::SetEcho(false);
    if (folder.empty()) folder = BattleRunner::MakeTempDataDir();
    CommandLine options;
    options.headless = true;
    options.dataDir = folder.string();
    options.assetsDir = std::string(MUDFRONT_SOURCE_DIR) + "/assets";
    WorldClock::fetchEnabled = false;
    return GameRunner::Start(options) && GameRunner::RunUntilMainMenu();
}

int LiveUnits(const SceneController& s) {
    int live = 0;
    for (const SceneItemBaseCtrl* unit : s.userUnitsPooler.pooledItems)
        if (unit->IsLive()) ++live;
    for (const SceneItemBaseCtrl* unit : s.enemyUnitsPooler.pooledItems)
        if (unit->IsLive()) ++live;
    return live;
}

// A fresh battle of mission 10 with `units` Riflemen, half a side, spread over each side's half.
void StageUnits(SceneController& s, int units) {
    if (s.warStarted || s.stage != nullptr) s.UnloadMission();
    engine::Random::Seed(7);
    s.LoadCampaign(10);
    s.OnMissionLoaded();
    const int perSide = units / 2;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < perSide; ++i) {
            SceneItemBaseCtrl* unit = s.AddSceneItem(kRifleman, "", side == 1, {});
            if (unit == nullptr || unit->WalkHelper == nullptr) continue;
            unit->WalkHelper->SetInterpolationPosition(0.02f + 0.43f * static_cast<float>(i) / perSide);
            unit->WalkHelper->StartWalk();
        }
    }
}

void BM_BattleFrame(benchmark::State& state) {
    if (!Boot()) {
        state.SkipWithError("start-up failed");
        return;
    }
    SceneController& s = *SceneController::instance;
    const int units = static_cast<int>(state.range(0));
    StageUnits(s, units);
    long long restages = 0;
    for (auto _ : state) {
        engine::Runtime::Step(GameRunner::kFrameTime);
        // Keep the count near N: a battle that ended or lost a tenth of its units starts again.
        if (s.War().warEnded || LiveUnits(s) < units * 9 / 10) {
            state.PauseTiming();
            StageUnits(s, units);
            ++restages;
            state.ResumeTiming();
        }
    }
    state.counters["units"] = units;
    state.counters["restages"] = static_cast<double>(restages);
    s.UnloadMission();
}
BENCHMARK(BM_BattleFrame)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

// A synchronisation snapshot of the player's 200 units: built and printed as its envelope, and
// that text read back through the peer guard.
std::string SnapshotOf200(SceneController& s) {
    StageUnits(s, 400);
    s.userUnitsPooler.amountToPool = static_cast<int>(s.userUnitsPooler.pooledItems.size());
    engine::json::Value data = MultiplayerController::instance->_GetSyncData();
    return MultiplayerController::BuildEnvelope("syncData", &data);
}

void BM_SyncSnapshotBuild(benchmark::State& state) {
    if (!Boot() || MultiplayerController::instance == nullptr) {
        state.SkipWithError("start-up failed");
        return;
    }
    SceneController& s = *SceneController::instance;
    SnapshotOf200(s);
    for (auto _ : state) {
        std::string data;
        MultiplayerController::instance->_WriteSyncData(data);
        std::string text = MultiplayerController::BuildEnvelopeText("syncData", data);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["units"] =
        static_cast<double>(MultiplayerController::instance->_GetSyncData().Get("units").Size());
    s.UnloadMission();
}
BENCHMARK(BM_SyncSnapshotBuild)->Unit(benchmark::kMicrosecond);

void BM_SyncSnapshotRead(benchmark::State& state) {
    if (!Boot() || MultiplayerController::instance == nullptr) {
        state.SkipWithError("start-up failed");
        return;
    }
    SceneController& s = *SceneController::instance;
    const std::string text = SnapshotOf200(s);
    MessageGuard guard;
    MessageGuard::Ranges ranges;
    ranges.isDroppableItem = [](int) { return true; };
    for (auto _ : state) {
        std::optional<engine::json::Value> envelope = guard.Read(text, ranges);
        if (!envelope) state.SkipWithError("snapshot refused");
        benchmark::DoNotOptimize(envelope);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    s.UnloadMission();
}
BENCHMARK(BM_SyncSnapshotRead)->Unit(benchmark::kMicrosecond);

// A whole battle with the campaign progress policy of that mission, seed 1. Only the battle is
// timed (not the progress or the load); the counter `speedup` is game time over wall time.
void BM_FullBattle(benchmark::State& state) {
    if (!Boot()) {
        state.SkipWithError("start-up failed");
        return;
    }
    BattleRunner::Battle battle;
    battle.mission = static_cast<int>(state.range(0));
    battle.progressMission = battle.mission;
    double game = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        const BattleRunner::Result r = BattleRunner::Play(battle, 1, 1200.0);
        if (r.outcome == BattleRunner::Outcome::Hung || r.outcome == BattleRunner::Outcome::NotStarted)
            state.SkipWithError("the battle did not end");
        state.SetIterationTime(r.wallMs / 1000.0);
        game += r.gameSeconds;
        wall += r.wallMs / 1000.0;
        state.counters["game_s"] = r.gameSeconds;
        state.counters["peak_units"] = r.peakUnits;
    }
    state.counters["speedup"] = wall > 0.0 ? game / wall : 0.0;
}
BENCHMARK(BM_FullBattle)->Arg(1)->Arg(160)->UseManualTime()->Unit(benchmark::kMillisecond);

// The mission-160 battle as the campaign table plays it: the progress a player has by then, seed 1.
void LoadMission160() {
    BattleBoxView::Create();
    CampaignProgress::Apply(160);
    engine::Random::Seed(1);
    SceneController::instance->LoadCampaign(160);
}

// The frame at which the mission-160 battle has the most live units (the first such frame), found
// by a child that plays it headless from the state start-up left: -1 when that fails.
long long PeakFrameOfMission160() {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (child == 0) {
        close(fds[0]);
        LoadMission160();
        long long peakFrame = -1;
        int peak = -1;
        {
            BattleRunner::Session session("mission 160", 1, 1200.0);
            for (long long frame = 0; session.BeginFrame(); ++frame) {
                engine::Runtime::Step(1.0f / 60.0f);
                session.EndFrame();
                const int live = LiveUnits(*SceneController::instance);
                if (live > peak) {
                    peak = live;
                    peakFrame = frame;
                }
            }
        }
        const ssize_t written = write(fds[1], &peakFrame, sizeof peakFrame);
        _exit(written == static_cast<ssize_t>(sizeof peakFrame) ? 0 : 1);
    }
    close(fds[1]);
    long long peakFrame = -1;
    if (read(fds[0], &peakFrame, sizeof peakFrame) != static_cast<ssize_t>(sizeof peakFrame)) peakFrame = -1;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? peakFrame : -1;
}

// Frames of the mission-160 battle stepped and drawn off screen at 1280 x 720 and waited for, from
// frame `from` on (the frames before it stepped without drawing).
void DrawMission160(benchmark::State& state, bool art, long long from) {
    engine::VideoOptions options;
    options.width = 1280;
    options.height = 720;
    options.offscreen = true;
    std::unique_ptr<engine::SdlVideo> video = engine::SdlVideo::Open(options);
    if (video == nullptr) {
        state.SkipWithError("no renderer");
        return;
    }
    engine::Graphics::SetBackend(&video->Renderer(), false);
    LoadMission160();
    {
        BattleRunner::Session session("mission 160", 1, 1.0e9);
        auto frame = [&](bool draw) {
            if (!session.BeginFrame()) return false;
            engine::Runtime::Step(1.0f / 60.0f);
            if (draw) {
                engine::Graphics::RenderFrame();
                video->Renderer().Present();
                video->Renderer().WaitForGpu();
            }
            session.EndFrame();
            return true;
        };
        for (long long i = 0; i < from; ++i)
            frame(false);
        int most = 0;
        for (auto _ : state) {
            if (!frame(true)) state.SkipWithError("the battle ended before the frames were measured");
            most = std::max(most, LiveUnits(*SceneController::instance));
        }
        state.counters["live_units"] = most;
        state.counters["art"] = art ? 1 : 0;
        session.Finish();
    }
    engine::Graphics::SetBackend(nullptr);
    GameRunner::Finish(0);
}

bool BootWithArt(benchmark::State& state, bool art) {
    FieldArt::enabled = art;
    const bool booted = Boot();
    FieldArt::enabled = false;
    if (!booted) state.SkipWithError("start-up failed");
    return booted;
}

// One frame of the mission-160 battle, 40 s in: with the battlefield's art (backgrounds, trench
// art, ambience, effects; arg 1) and with the bare templates (arg 0). The difference is what the
// field's art adds to a frame.
void BM_FieldFrame(benchmark::State& state) {
    const bool art = state.range(0) != 0;
    if (BootWithArt(state, art)) DrawMission160(state, art, 2400);
}
BENCHMARK(BM_FieldFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

// The same at the battle's peak: the second before and the second after the frame with the most
// live units (counter `live_units`: the most seen in the measured frames), with and without the art.
void BM_PeakFrame(benchmark::State& state) {
    const bool art = state.range(0) != 0;
    if (!BootWithArt(state, art)) return;
    const long long peak = PeakFrameOfMission160();
    if (peak < 0) {
        state.SkipWithError("the battle's peak was not found");
        return;
    }
    DrawMission160(state, art, std::max(0LL, peak - 60));
}
BENCHMARK(BM_PeakFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);

}  // namespace

// The HUD's share of a battle frame: mission 160 played by the commander for 20 s, then one frame,
// with and without the HUD open on a 1280 x 720 canvas (the HUD's cost is the difference: its
// buttons' cooldowns, counters and the widgets over the battlefield repositioned).
void BM_Mission160FrameHud(benchmark::State& state) {
    if (!Boot()) {
        state.SkipWithError("start-up failed");
        return;
    }
    const bool withHud = state.range(0) != 0;
    engine::GameObject* ui = nullptr;
    if (withHud) {
        RegisterUIClasses();
        engine::UISpriteLoader::LoadAll();
        engine::UIScreen::SetSize(1280, 720);
        ui = engine::GameObject::Create("UI");
        ui->AddComponent<engine::RectTransform>();
        ui->AddComponent<engine::Canvas>();
        ui->AddComponent<engine::EventSystem>();
        auto* wc = ui->AddComponent<WindowController>();
        wc->Overlay = engine::GameObject::Create("Overlay", ui);
        wc->Overlay->AddComponent<engine::RectTransform>()->Stretch();
        wc->PopupOverlay = wc->Overlay;
        wc->Init();
    }
    SceneController& s = *SceneController::instance;
    engine::Random::Seed(7);
    s.LoadCampaign(160);
    s.OnMissionLoaded();
    if (withHud && GameOverlayWindowCtrl::instance == nullptr) {
        state.SkipWithError("the HUD did not open");
        return;
    }
    BattleCommander commander(7);
    for (int i = 0; i < 1200 && !s.War().warEnded; ++i) {
        commander.Update();
        engine::Runtime::Step(GameRunner::kFrameTime);
    }
    for (auto _ : state) {
        commander.Update();
        engine::Runtime::Step(GameRunner::kFrameTime);
        if (s.War().warEnded) {
            state.SkipWithError("the battle ended before the measurement did");
            break;
        }
    }
    state.counters["units"] = LiveUnits(s);
    s.UnloadMission();
    if (ui != nullptr) engine::Destroy(ui);
    engine::UIScreen::Reset();
}
BENCHMARK(BM_Mission160FrameHud)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);
