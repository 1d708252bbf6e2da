/*
 * Gathers the state of the running game from its live controllers and stores, prints it as one
 * JSON object and writes that to a file, and separately saves screenshots on SIGUSR1. After a
 * frame, StatusFile::AfterFrame passes the open windows and the battle state to Measures, which
 * keeps the timings and reports whether the windows changed; Tick then decides whether Write runs,
 * and Write asks Describe for the text. The sections built by Describe tolerate absent controllers
 * by leaving keys out or giving neutral values. SignalShots stands apart: its signal handler and
 * its frame step share one flag.
 */
#include "app/GameStatus.h"

#include <algorithm>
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
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "progress/LocalStore.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"
#include "ui/ClosableWindowCtrl.h"
#include "ui/WindowController.h"
#include "ui/windows/MissionsWindowCtrl.h"

using engine::json::Value;

namespace GameStatus {

namespace {

// A pool's size is no measure of the battle, since entries stay in pooledItems when they are not
// live; null slots are skipped too.
int LiveUnits(const SceneItemPooler& pool) {
    int live = 0;
    for (const SceneItemBaseCtrl* unit : pool.pooledItems)
        if (unit != nullptr && unit->IsLive()) ++live;
    return live;
}

// "none" between battles, then "ready" (loaded, the war not started), "playing", "paused",
// "victory" or "defeat".
std::string BattleState(const SceneController& s) {
    // The order of the tests decides the answer: a finished war is reported before the pause is
    // looked at, so a battle that ended while paused reads "victory" or "defeat".
    if (s.stage == nullptr) return "none";
    if (s.War().warEnded) return s.War().warPassed ? "victory" : "defeat";
    if (!s.warStarted) return "ready";
    return s.War().isPaused ? "paused" : "playing";
}

// The keys depend on how far the game has got: only "state" without a controller, "state" and
// "mission" without a stage, and the full set once a stage is there. A reader must treat the rest
// as optional.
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
    // The two switches are read from the store objects themselves, LocalStore2 first. With neither
    // store alive both keys are absent, which differs from being false.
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
    // One entry for each named location, whatever its count, so the set of keys does not change
    // with progress.
    Value wins = Value::Object();
    for (const auto& [name, location] : Data::LocationTypeNames())
        wins.Add(name, Value::Integer(Utils::GetWins(location)));
    progress.Add("wins", std::move(wins));
    // The map page on show, while the missions window is open (-1 otherwise).
    const MissionsWindowCtrl* map = MissionsWindowCtrl::instance;
    // The window's instance can be there while the window is closed, so its page and selection
    // count only when it is active as well.
    const bool mapOpen = map != nullptr && map->IsActive();
    progress.Add("missionsPage", Value::Integer(mapOpen ? map->currentPage : -1));
    // The mission chosen on the map (-1 while none is, or the map is closed).
    progress.Add("missionsSelected", Value::Integer(mapOpen ? map->selectedMission : -1));
    return progress;
}

}  // namespace

namespace {

// Whether a click at the screen point (lower-left origin) reaches `object`: the topmost element
// there is the object itself or lies inside it.
bool Reaches(const engine::GameObject* object, engine::Vector2 screen) {
    // Climbs from the topmost hit towards the root: a click that lands on a label inside a button
    // finds the button one step up, while a panel lying over the button leads up another branch
    // and gives false. No hit at all gives false too.
    for (const engine::GameObject* hit = engine::EventSystem::Raycast(screen); hit != nullptr;
         hit = hit->Parent())
        if (hit == object) return true;
    return false;
}

// Tries a cast to the handler interface on each component of the object itself, not of its
// children. A disabled component does not count, as it would not answer the click.
template <class Handler>
bool Handles(const engine::GameObject* object) {
    for (engine::Component* c : object->GetComponents<engine::Component>())
        if (dynamic_cast<Handler*>(c) != nullptr && c->IsActiveAndEnabled()) return true;
    return false;
}

// Walks the tree depth first. `window` is passed by value, so a name taken here holds for this
// subtree alone; `seen` is one map for the whole walk, which keeps keys unique across canvases.
void AddButtons(const engine::GameObject* object, std::string window, std::map<std::string, int>& seen,
                Value& out) {
    // An inactive object ends the branch, as nothing below it can be active in the hierarchy
    // either.
    if (!object->ActiveInHierarchy()) return;
    // The nearest enclosing window gives the name, so a window nested in another takes over for
    // its own contents.
    if (object->GetComponent<ClosableWindowCtrl>() != nullptr) window = object->name;
    const engine::RectTransform* rt = object->GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rt != nullptr ? rt->GetCanvas() : nullptr;
    if (canvas != nullptr &&
        (Handles<engine::IPointerClickHandler>(object) || Handles<engine::IPointerDownHandler>(object))) {
        const engine::Rect r = rt->CanvasRect();
        // Both corners are converted, rather than one corner and a size, so that the canvas scale
        // is carried into the width and height.
        const engine::Vector2 low = canvas->CanvasToScreen({r.x, r.y});
        const engine::Vector2 high = canvas->CanvasToScreen({r.x + r.width, r.y + r.height});
        // Empty rectangles are dropped before the raycast. Only the centre is tested: a button
        // half covered but free in the middle is still listed.
        if (high.x > low.x && high.y > low.y &&
            Reaches(object, {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f})) {
            std::string key = window + "/" + object->name;
            // Numbers are given only to buttons that passed the reach test, so "@2" can become the
            // plain key when the first of that name is covered or hidden.
            if (const int n = ++seen[key]; n > 1) key += "@" + std::to_string(n);
            Value rect = Value::Array();
            // Screen y grows upwards here, while the output counts from the top: on a screen 720
            // high, an upper edge at y 700 becomes 20.
            const float top = static_cast<float>(engine::UIScreen::Height()) - high.y;
            for (float v : {low.x, top, high.x - low.x, high.y - low.y})
                rect.Push(Value::Integer(static_cast<long long>(v + 0.5f)));
            out.Add(key, std::move(rect));
        }
    }
    for (const engine::GameObject* child : object->Children())
        AddButtons(child, window, seen, out);
}

// Keeps one decimal of a time that is zero or more: 16.67 becomes 166.7, plus 0.5 is 167.2, cut to
// 167, giving 16.7.
Value Rounded(double ms) {
    return Value::Number(static_cast<float>(static_cast<long long>(ms * 10.0 + 0.5) / 10.0));
}

}  // namespace

Value Buttons() {
    Value buttons = Value::Object();
    if (WindowController::instance == nullptr) return buttons;
    // Begins the pass here and ends it in the destructor, so the two calls stay paired however the
    // function is left.
    struct Pass {
        Pass() { engine::RectTransform::_BeginPass(); }
        ~Pass() { engine::RectTransform::_EndPass(); }
    } pass;
    std::map<std::string, int> seen;
    // Every root canvas: the windows, and the chrome around them (the back button, the resource
    // panels), named after the canvas.
    for (const engine::Canvas* canvas : engine::Canvas::TopFirst()) {
        const engine::GameObject* root = canvas->GetGameObject();
        // A canvas inside another is reached through its outer canvas's children. Starting from it
        // again would list its buttons twice, the second time with "@2".
        if (root->Parent() != nullptr && root->Parent()->GetComponentInParent<engine::Canvas>() != nullptr)
            continue;
        AddButtons(root, root->name, seen, buttons);
    }
    return buttons;
}

// `_windows` and `_lastEnd` hold the previous frame's values until the end of the method; the
// comparisons before that depend on it.
bool Measures::AfterFrame(double start, double end, bool clicked, const std::vector<std::string>& windows,
                          const std::string& battleState, int mission) {
    // Recorded before the windows are compared, so a window opened in the click's own frame is
    // timed as well: a frame from 5.000 to 5.016 s gives 16 ms.
    if (clicked) _lastClick = start;
    // A negative time means no first screen yet. Once it is set this block is skipped for good, so
    // later visits to the menu do not change it.
    if (_firstScreenMs < 0.0)
        for (const char* first : {"MainMenuWindow", "GameOverlayWindow"})
            if (std::find(windows.begin(), windows.end(), first) != windows.end()) {
                _firstScreen = first;
                _firstScreenMs = end * 1000.0;
            }
    // A window counts as opened by a click when it shows within a second of one; the rest the game
    // opened itself (a result, a tutorial card).
    constexpr std::size_t kMostOpens = 200;
    // A window is new when its name was not open in the frame before. One click may be credited
    // with several windows, and after 200 entries further ones are dropped, which bounds the size
    // of the status file.
    for (const std::string& name : windows)
        if (std::find(_windows.begin(), _windows.end(), name) == _windows.end() && _lastClick >= 0.0 &&
            end - _lastClick <= 1.0 && _opens.size() < kMostOpens)
            _opens.emplace_back(name, (end - _lastClick) * 1000.0);
    if (battleState == "playing" && _lastEnd >= 0.0) {
        // The first playing frame of a mission creates its entry with zeros; playing the same
        // mission again adds to the same totals.
        Battle& b = _battles[mission];
        // Measured from the end of one frame to the end of the next, so time spent waiting between
        // frames is included. The slow limit works out at 16.67 * 1.25, about 20.8 ms.
        const double ms = (end - _lastEnd) * 1000.0;
        ++b.frames;
        b.totalMs += ms;
        b.worstMs = std::max(b.worstMs, ms);
        // A frame a quarter longer than 1/60 s is one a person may see stutter.
        if (ms > 1000.0 / 60.0 * 1.25) ++b.slowFrames;
    }
    // Updated outside battles too; otherwise the first playing frame would be charged with all the
    // time since the last one.
    _lastEnd = end;
    const bool changed = windows != _windows;
    _windows = windows;
    return changed;
}

Value Measures::Describe() const {
    Value out = Value::Object();
    // The key is absent until a first screen was seen, so a reader can wait for it to appear.
    if (_firstScreenMs >= 0.0) {
        Value first = Value::Object();
        first.Add("window", Value::String(_firstScreen));
        first.Add("ms", Rounded(_firstScreenMs));
        out.Add("firstScreen", std::move(first));
    }
    Value opens = Value::Array();
    double slowest = 0.0;
    for (const auto& [name, ms] : _opens) {
        Value open = Value::Object();
        open.Add("window", Value::String(name));
        open.Add("ms", Rounded(ms));
        opens.Push(std::move(open));
        slowest = std::max(slowest, ms);
    }
    out.Add("windowOpens", std::move(opens));
    out.Add("slowestWindowOpenMs", Rounded(slowest));
    Value battles = Value::Object();
    for (const auto& [mission, b] : _battles) {
        Value battle = Value::Object();
        battle.Add("frames", Value::Integer(b.frames));
        battle.Add("meanMs", Rounded(b.frames > 0 ? b.totalMs / static_cast<double>(b.frames) : 0.0));
        battle.Add("worstMs", Rounded(b.worstMs));
        battle.Add("slowFrames", Value::Integer(b.slowFrames));
        battles.Add(std::to_string(mission), std::move(battle));
    }
    out.Add("battles", std::move(battles));
    return out;
}

std::string Describe(long long frame, const Measures* measures) {
    Value status = Value::Object();
    status.Add("frame", Value::Integer(frame));
    status.Add("gameTime", Value::Number(static_cast<float>(engine::Time::time)));
    status.Add("scene", Value::String(engine::SceneManager::ActiveSceneName()));
    Value windows = Value::Array();
    if (WindowController::instance != nullptr)
        for (const ClosableWindowCtrl* window : WindowController::instance->OpenWindows())
            windows.Push(Value::String(window->GetGameObject()->name));
    status.Add("windows", std::move(windows));
    // Costs a raycast for each candidate button, paid when a status is described and not on each
    // frame.
    status.Add("buttons", Buttons());
    status.Add("battle", Battle());
    status.Add("player", Player());
    status.Add("progress", Progress());
    if (measures != nullptr) status.Add("timings", measures->Describe());
    return status.Print() + "\n";
}

// The windows are listed on each frame even when nothing is written, since Measures finds openings
// by comparing neighbouring frames. Without a controller the state is "none", so mission 0 gets no
// battle entry.
void StatusFile::AfterFrame(long long frame, double start, double end, bool clicked) {
    std::vector<std::string> windows;
    if (WindowController::instance != nullptr)
        for (const ClosableWindowCtrl* window : WindowController::instance->OpenWindows())
            windows.push_back(window->GetGameObject()->name);
    const SceneController* s = SceneController::instance;
    const bool changed =
        _measures.AfterFrame(start, end, clicked, windows, s != nullptr ? BattleState(*s) : "none",
                             s != nullptr ? s->currentMission : 0);
    Tick(frame, end, changed);
}

// An urgent write restarts the quarter second as well: after one at 1.10 s the next ordinary write
// comes at 1.35 s. `_written` lets the first call through even when `now` is still below 0.25.
void StatusFile::Tick(long long frame, double now, bool urgent) {
    if (_written && !urgent && now - _lastWrite < 0.25) return;
    _lastWrite = now;
    Write(frame);
}

void StatusFile::Write(long long frame) {
    // Set before the attempt, so a file that fails is tried again at the usual pace rather than on
    // each frame. `_failed` is not cleared by a later success.
    _written = true;
    std::string error;
    if (engine::WriteFileAtomic(_path, Describe(frame, &_measures), nullptr, &error)) return;
    if (!_failed) engine::Log::Error("Status file " + _path.string() + " not written: " + error);
    _failed = true;
}

namespace {
// The type the language lets a signal handler write. It is a flag and not a count: several signals
// before the next frame yield one picture.
volatile std::sig_atomic_t gShotAsked = 0;

extern "C" void OnShotSignal(int) {
    gShotAsked = 1;
}
}  // namespace

// The handler goes in only once the folder exists; on failure `_folder` stays empty, which keeps
// AfterFrame idle. The error code is tested because create_directories also returns false for a
// folder that is already there.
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
    // Lets system calls interrupted by the signal resume instead of failing with EINTR in the rest
    // of the game.
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
    engine::Log::Step("Screenshots on SIGUSR1 go to " + _folder.string());
    return true;
}

void SignalShots::AfterFrame() {
    if (_folder.empty() || gShotAsked == 0) return;
    // Cleared before the work, so a signal arriving while this picture is encoded asks for
    // another. A failed shot is not tried again.
    gShotAsked = 0;
    // `_taken` moves on only after a successful write, so a failure leaves no gap in the numbers.
    // The count begins at 1 again in each process.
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
