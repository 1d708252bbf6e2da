#include "app/GameStatus.h"

#include <csignal>
#include <system_error>

#include "battle/BattleData.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "data/Enums.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/image/ImageCodec.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/render/Graphics.h"
#include "engine/storage/FileIo.h"
#include "progress/LocalStore.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"
#include "ui/ClosableWindowCtrl.h"
#include "ui/WindowController.h"

using engine::json::Value;

namespace GameStatus {

namespace {

int LiveUnits(const SceneItemPooler& pool) {
    int live = 0;
    for (const SceneItemBaseCtrl* unit : pool.pooledItems)
        if (unit != nullptr && unit->IsLive()) ++live;
    return live;
}

// "none" between battles, then "ready" (loaded, the war not started), "playing", "paused",
// "victory" or "defeat".
std::string BattleState(const SceneController& s) {
    if (s.stage == nullptr) return "none";
    if (s.War().warEnded) return s.War().warPassed ? "victory" : "defeat";
    if (!s.warStarted) return "ready";
    return s.War().isPaused ? "paused" : "playing";
}

Value Battle() {
    Value battle = Value::Object();
    const SceneController* s = SceneController::instance;
    if (s == nullptr) {
        battle.Add("state", Value::String("none"));
        return battle;
    }
    battle.Add("state", Value::String(BattleState(*s)));
    battle.Add("mission", Value::Integer(s->currentMission));
    if (s->stage == nullptr) return battle;
    battle.Add("courage", Value::Integer(s->Economy().currentCouragePoints));
    battle.Add("rage", Value::Integer(s->Economy().currentRagePoints));
    battle.Add("playerUnits", Value::Integer(LiveUnits(s->userUnitsPooler)));
    battle.Add("enemyUnits", Value::Integer(LiveUnits(s->enemyUnitsPooler)));
    battle.Add("kills", Value::Integer(s->War().killedCount));
    battle.Add("deaths", Value::Integer(s->War().deathCount));
    return battle;
}

// Through the store front, whichever store is live.
Value Player() {
    Value player = Value::Object();
    player.Add("cash", Value::Integer(Utils::GetCashCount()));
    player.Add("coins", Value::Integer(Utils::GetCoinCount()));
    player.Add("fuel", Value::Integer(Utils::GetFuelCount()));
    player.Add("xp", Value::Integer(Utils::GetXP()));
    player.Add("rank", Value::Integer(Utils::GetCurrentRank()));
    if (const LocalStore2* store = LocalStore2::instance) {
        player.Add("musicOn", Value::Flag(store->storeData.isMusicOn));
        player.Add("soundOn", Value::Flag(store->storeData.isSoundEffectsOn));
    } else if (const LocalStore* old = LocalStore::instance) {
        player.Add("musicOn", Value::Flag(old->GetIsMusicOn()));
        player.Add("soundOn", Value::Flag(old->GetIsSoundEffectsOn()));
    }
    return player;
}

Value Progress() {
    Value progress = Value::Object();
    if (const LocalStore2* store = LocalStore2::instance) {
        progress.Add("selectedLocation", Value::Integer(store->storeData.selectedLocation));
    } else if (const LocalStore* old = LocalStore::instance) {
        progress.Add("selectedLocation", Value::Integer(old->GetSelectedLocation()));
    }
    Value wins = Value::Object();
    for (const auto& [name, location] : Data::LocationTypeNames())
        wins.Add(name, Value::Integer(Utils::GetWins(location)));
    progress.Add("wins", std::move(wins));
    return progress;
}

}  // namespace

std::string Describe(long long frame) {
    Value status = Value::Object();
    status.Add("frame", Value::Integer(frame));
    status.Add("gameTime", Value::Number(static_cast<float>(engine::Time::time)));
    status.Add("scene", Value::String(engine::SceneManager::ActiveSceneName()));
    Value windows = Value::Array();
    if (WindowController::instance != nullptr)
        for (const ClosableWindowCtrl* window : WindowController::instance->OpenWindows())
            windows.Push(Value::String(window->GetGameObject()->name));
    status.Add("windows", std::move(windows));
    status.Add("battle", Battle());
    status.Add("player", Player());
    status.Add("progress", Progress());
    return status.Print() + "\n";
}

void StatusFile::Tick(long long frame, double now) {
    if (_written && now - _lastWrite < 1.0) return;
    _lastWrite = now;
    Write(frame);
}

void StatusFile::Write(long long frame) {
    _written = true;
    std::string error;
    if (engine::WriteFileAtomic(_path, Describe(frame), nullptr, &error)) return;
    if (!_failed) engine::Log::Error("Status file " + _path.string() + " not written: " + error);
    _failed = true;
}

namespace {
volatile std::sig_atomic_t gShotAsked = 0;

extern "C" void OnShotSignal(int) {
    gShotAsked = 1;
}
}  // namespace

bool SignalShots::Install(std::filesystem::path folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        engine::Log::Error("Screenshots on signal: cannot make " + folder.string() + ": " + ec.message());
        return false;
    }
    _folder = std::move(folder);
    struct sigaction action {};
    action.sa_handler = OnShotSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
    engine::Log::Step("Screenshots on SIGUSR1 go to " + _folder.string());
    return true;
}

void SignalShots::AfterFrame() {
    if (_folder.empty() || gShotAsked == 0) return;
    gShotAsked = 0;
    const std::filesystem::path file = _folder / ("shot-" + std::to_string(_taken + 1) + ".png");
    engine::Texture frame;
    if (!engine::Graphics::ReadScreen(frame)) {
        engine::Log::Error("Screenshot on signal: no frame was drawn");
        return;
    }
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(frame);
    std::string error;
    if (png.empty() ||
        !engine::WriteFileAtomic(
            file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), nullptr, &error)) {
        engine::Log::Error("Screenshot on signal: cannot write " + file.string() + " " + error);
        return;
    }
    ++_taken;
    engine::Log::Step("Screenshot written to " + file.string());
}

}  // namespace GameStatus
