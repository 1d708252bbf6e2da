/*
 * Plays battles without a human player and reports how they went. A Session wraps a battle that is
 * already loaded: its caller alternates BeginFrame, one engine step and EndFrame until BeginFrame
 * returns false, then calls Finish for the Result. Play loads a battle, hands it to that loop and
 * unloads it. RunHarness starts the game once, runs Play in worker processes that send their
 * results back as text, and sums the replies into tables. The autoplay functions drive the same
 * Session inside a running game and write to the log. The scene controller, the clock and the
 * random generator are shared global state, so loading, seeding and unloading must keep their
 * order.
 */
#include "app/BattleRunner.h"
#include "multiplayer/MultiplayerController.h"

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>

#include "app/BattleWorkers.h"
#include "app/CampaignProgress.h"
#include "app/GameRunner.h"
#include "battle/BattleData.h"
#include "battle/BattleEvents.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "data/Enums.h"
#include "data/ItemIds.h"
#include "data/Items.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "progress/UtilsStore.h"
#include "progress/WorldClock.h"

namespace BattleRunner {

namespace {

constexpr int kLastCampaignMission = 168;
// Game seconds an autoplayed battle may last before it counts as hung.
constexpr double kAutoplayTimeLimit = 1200.0;

// The pools can still hold units that are no longer live, so the size of pooledItems is not the
// number on the field and the units have to be counted one by one.
int LiveUnits(const SceneController& s, bool isEnemy) {
    int live = 0;
    for (const SceneItemBaseCtrl* unit : (isEnemy ? s.enemyUnitsPooler : s.userUnitsPooler).pooledItems)
        if (unit->IsLive()) ++live;
    return live;
}

int LiveUnits(const SceneController& s) {
    return LiveUnits(s, false) + LiveUnits(s, true);
}

// "  300 s  courage 120 rage 30  units 12/15  front 3.2/10.5  trenches 2:0 0:3 ..." where each
// trench shows the player's and the enemy's units in it; '*' marks a side's furthest-held trench.
std::string Snapshot(const SceneController& s, double at, bool listUnits) {
    char head[160];
    std::snprintf(head, sizeof head, "%7.1f s  courage %d rage %d  units %d/%d  front %.1f/%.1f  trenches",
                  at, s.GetCurrentCouragePoints(), s.GetCurrentRagePoints(), LiveUnits(s, false),
                  LiveUnits(s, true), s.GetFrontUnitPosition(false), s.GetFrontUnitPosition(true));
    std::string line = head;
    if (s.stage != nullptr) {
        for (int t = 0; t < s.stage->TrenchCount(); ++t) {
            // A trench reads as player count, then enemy count. With two player units, no enemies
            // and the player's mark on that trench, this adds " 2*:0".
            line += " " + std::to_string(s.stage->GetUnitsCount(t)) +
                    (s.stage->occuppiedTrench == t ? "*" : "") + ":" +
                    std::to_string(s.stage->GetUnitsCountEnemy(t)) +
                    (s.stage->occuppiedTrenchEnemy == t ? "*" : "");
        }
    }
    if (listUnits) {
        for (bool isEnemy : {false, true}) {
            std::map<std::string, int> groups;
            for (const SceneItemBaseCtrl* unit :
                 (isEnemy ? s.enemyUnitsPooler : s.userUnitsPooler).pooledItems) {
                if (!unit->IsLive() || unit->itemData == nullptr) continue;
                char key[64];
                // The key is what groups units: the same item at the same rounded position with
                // the same flags shares one entry. Two live units of item 12, both in a trench at
                // 3.2 and 2.9, give the key "12@3T" twice and print as "12@3Tx2".
                std::snprintf(key, sizeof key, "%d@%.0f%s%s", unit->itemData->itemId, unit->GetPositionX(),
                              unit->isInTrench ? "T" : "", unit->isOnWire ? "W" : "");
                ++groups[key];
            }
            line += isEnemy ? "\n      enemy:" : "\n      user:";
            for (auto& [k, n] : groups)
                line += " " + k + (n > 1 ? "x" + std::to_string(n) : "");
        }
    }
    return line;
}

std::string Label(const Battle& battle) {
    switch (battle.mode) {
        case SimOptions::Mode::Boss:
            return "boss " + std::to_string(battle.mission);
        case SimOptions::Mode::Custom:
            return "custom";
        case SimOptions::Mode::QuickGame:
            return "quick game";
        default:
            return "mission " + std::to_string(battle.mission);
    }
}

// The first campaign mission the player has not won yet.
int NextUnwonMission() {
    // Walks up from mission 1 while the win count of the mission's location is at least the
    // mission number. If the location of mission 5 has 4 wins, the answer is 5. The bound makes
    // the last mission the answer once everything before it is won, and without an Items instance
    // the answer is 1.
    int m = 1;
    while (m < kLastCampaignMission && Items::instance != nullptr &&
           Utils::GetWins(Items::instance->GetLocationTypeFromMission(m)) >= m)
        ++m;
    return m;
}

}  // namespace

// Every progress change is written to disk at once (memory is cheaper), and the harness's player
// must never be the real player.
std::filesystem::path MakeTempDataDir() {
    std::filesystem::path base;
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') {
        base = tmp;
    } else {
        // The error code overloads keep a failed lookup from throwing. Any failure then shows up
        // as mkdtemp returning null.
        std::error_code ec;
        base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                             : std::filesystem::temp_directory_path(ec);
    }
    std::string pattern = (base / "mudfront-sim-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the X characters in place, which
    // is why the pattern is a mutable string. Failure gives an empty path, and callers must test
    // for it before using or deleting the folder.
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Victory:
            return "victory";
        case Outcome::Defeat:
            return "defeat";
        case Outcome::Hung:
            return "hung";
        case Outcome::NotStarted:
            return "did not start";
    }
    return "?";
}

// Game time over wall time, cut to a whole number: 300 game seconds in 1500 ms of wall time is
// 200. The guard avoids dividing by zero for a result that measured no wall time.
long long SpeedUp(const Result& r) {
    if (r.wallMs <= 0.0) return 0;
    return static_cast<long long>(r.gameSeconds * 1000.0 / r.wallMs);
}

std::string FormatResult(const Result& r) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s: %s, %.2f s game, %lld frames, %.1f ms wall, %lldx, peak %d units, kills %d player / "
                  "%d enemy, seed %llu",
                  r.label.c_str(), OutcomeName(r.outcome), r.gameSeconds, r.frames, r.wallMs, SpeedUp(r),
                  r.peakUnits, r.playerKills, r.enemyKills, static_cast<unsigned long long>(r.seed));
    return line;
}

// Attaches to the battle the scene controller has loaded at this moment. If none has started or
// there is no stage, _scene is set to null, which makes BeginFrame return false and Finish return
// the result with just its label and seed filled in.
Session::Session(const std::string& label, std::uint64_t seed, double timeLimit,
                 std::function<void(const std::string&)> narrate, double statusPeriod,
                 std::function<void(const std::string&)> status, bool statusUnits)
    : _timeLimit(timeLimit),
      _narrate(std::move(narrate)),
      _statusPeriod(statusPeriod),
      _status(std::move(status)),
      _statusUnits(statusUnits),
      _commander(seed) {
    _result.label = label;
    _result.seed = seed;
    _scene = SceneController::instance;
    if (_scene == nullptr || !_scene->warStarted || _scene->stage == nullptr) {
        _scene = nullptr;
        return;
    }
    _result.mission = _scene->currentMission;
    _wallStart = std::chrono::steady_clock::now();
    // Has to come before the first commander update, which expects a battle whose loading is
    // complete. The game clock is read after it, so gameSeconds counts from here.
    _scene->OnMissionLoaded();
    _start = engine::Time::time;
    if (_narrate) {
        const double start = _start;
        // This callback and the two event handlers below capture this, so a Session must stay at
        // one address for its whole life. Autoplay therefore passes it around by unique_ptr.
        _commander.onAction = [this, start](const std::string& line) {
            char at[32];
            std::snprintf(at, sizeof at, "%7.2f s  ", engine::Time::time - start);
            _narrate(at + line);
        };
    }
    // Drops are tallied by item id with one counter per side. The handler is added after
    // OnMissionLoaded, so units announced before this point are not in the tally.
    _added = BattleEvents::OnUnitAdded.Add([this](const SceneItemBaseCtrl& unit) {
        if (unit.itemData == nullptr) return;
        UnitTally& tally = _result.units[unit.itemData->itemId];
        ++(unit.isEnemy ? tally.enemyDrops : tally.playerDrops);
    });
    _died = BattleEvents::OnUnitDied.Add([this](const SceneItemBaseCtrl& unit) {
        // The kill is credited to the item that hit last, not to the unit that died. A negative id
        // means there is no item to credit. Both sides' kills with the same item add up in one
        // counter, unlike drops.
        if (unit.lastHitByItemId >= 0) ++_result.units[unit.lastHitByItemId].kills;
    });
    // Hung is the starting assumption and is replaced once the war is seen to have ended. A
    // time-out or a vanished scene controller therefore needs no outcome of its own.
    _result.outcome = Outcome::Hung;
    _nextStatus = statusPeriod;
}

// The events outlive the session, and a handler left behind would write into a destroyed object.
// Finish removes the handlers too, so for a finished session this is a second removal of the same
// handles.
Session::~Session() {
    _StopTallies();
}

void Session::_StopTallies() {
    BattleEvents::OnUnitAdded.Remove(_added);
    BattleEvents::OnUnitDied.Remove(_died);
}

// Decides whether another frame should run and, if so, lets the commander act before the engine
// step. After the first false, _ended keeps later calls false as well.
bool Session::BeginFrame() {
    if (_scene == nullptr || _ended) return false;
    SceneController* s = _scene;
    // A battle manager that went away (a scene change) cannot end the battle any more.
    if (SceneController::instance != s || engine::Time::time - _start >= _timeLimit) {
        _ended = true;
        return false;
    }
    if (_status && _statusPeriod > 0.0 && engine::Time::time - _start >= _nextStatus) {
        _status(Snapshot(*s, engine::Time::time - _start, _statusUnits));
        // Advances from the planned time and not from the current one, so snapshots don't drift
        // with the frame length. With a period of 30 they fall due at 30, 60 and 90 s. This comes
        // before the end check, so a snapshot due on the closing frame is still sent.
        _nextStatus += _statusPeriod;
    }
    if (s->War().warEnded) {
        _result.outcome = s->War().warPassed ? Outcome::Victory : Outcome::Defeat;
        _ended = true;
        return false;
    }
    _commander.Update();
    return true;
}

void Session::EndFrame() {
    if (_scene == nullptr) return;
    ++_result.frames;
    // The step just run may have replaced the scene controller, in which case _scene must not be
    // dereferenced. The peak is sampled after the step, so a unit that came and died within one
    // frame is not in it.
    if (SceneController::instance == _scene)
        _result.peakUnits = std::max(_result.peakUnits, LiveUnits(*_scene));
}

Result Session::Finish() {
    SceneController* s = _scene;
    if (s == nullptr) return _result;
    // BeginFrame tests the time limit before it looks at the war, so a battle decided on the very
    // frame that reaches the limit still reads as Hung here. Checking the war once more gives it
    // its real outcome.
    if (_result.outcome == Outcome::Hung && SceneController::instance == s && s->War().warEnded)
        _result.outcome = s->War().warPassed ? Outcome::Victory : Outcome::Defeat;
    _result.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _wallStart).count();
    _result.gameSeconds = engine::Time::time - _start;
    // The war's counters are readable only while the same controller is alive. Callers must also
    // call Finish before UnloadMission.
    if (SceneController::instance == s) {
        _result.playerKills = s->War().killedCount;
        _result.enemyKills = s->War().deathCount;
    }
    _StopTallies();
    _result.actions = _commander.GetCounts();
    return _result;
}

Result PlayLoaded(const std::string& label, std::uint64_t seed, double timeLimit,
                  const std::function<void(const std::string&)>& narrate, double statusPeriod,
                  const std::function<void(const std::string&)>& status, bool statusUnits) {
    Session session(label, seed, timeLimit, narrate, statusPeriod, status, statusUnits);
    while (session.BeginFrame()) {
        engine::Runtime::Step(GameRunner::kFrameTime);
        session.EndFrame();
    }
    return session.Finish();
}

Result Play(const Battle& battle, std::uint64_t seed, double timeLimit,
            const std::function<void(const std::string&)>& narrate, double statusPeriod,
            const std::function<void(const std::string&)>& status, bool statusUnits) {
    SceneController* s = SceneController::instance;
    if (s == nullptr) {
        Result result;
        result.label = Label(battle);
        result.seed = seed;
        return result;
    }
    // Clears whatever battle start-up or an earlier call left loaded. The quick-game wait below
    // depends on this, since it takes a non-null stage as the sign that the new battle is there.
    if (s->warStarted || s->stage != nullptr) s->UnloadMission();
    if (battle.progressMission > 0) {
        // Progress goes in before loading because the battle is built from it: a custom battle
        // without its own troops takes the deck that is set at that point.
        const CampaignProgress::Summary given = CampaignProgress::Apply(battle.progressMission);
        if (status && statusPeriod > 0.0) {
            std::string line = "progress: rank " + std::to_string(given.rank) + ", " +
                               std::to_string(given.coins) + " coins left, " +
                               std::to_string(given.upgrades) + " upgrades; deck";
            for (int id : given.deck) {
                const auto level = given.levels.find(id);
                line += " " + std::to_string(id) + ":" +
                        std::to_string(level != given.levels.end() ? level->second : 0);
            }
            status(line);
        }
    }
    // Seeded after the progress is applied and right before loading, so random draws made earlier
    // cannot shift the battle's stream.
    engine::Random::Seed(seed);
    switch (battle.mode) {
        case SimOptions::Mode::Boss:
            s->LoadBoss(battle.mission);
            break;
        case SimOptions::Mode::Custom: {
            const SimOptions::Custom& c = battle.custom;
            const std::vector<int> troops = c.troops.empty() ? Utils::GetDeck() : c.troops;
            s->LoadCustomCampaign(c.difficulty, c.mapLength, c.aiSetting, c.trenchCount, troops, c.bunkers,
                                  c.wires, c.morale, c.background, c.layout);
            break;
        }
        case SimOptions::Mode::QuickGame: {
            MultiplayerController* session = MultiplayerController::instance;
            if (session == nullptr) break;
            session->InitNPCMultiplayer();
            // The quick game is not loaded when this returns, so the engine is stepped until a
            // stage appears. These frames run before the Session exists and count neither towards
            // its game time nor its time limit. If no stage appears, the Session finds no battle
            // and ends at once.
            session->CreateQuickGame(Data::MultiplayerMode::NPC, true);
            // The opponent joins after 3 or 4 s and loads the battle; give it up to 10 s.
            for (int frame = 0;
                 s->stage == nullptr && frame < static_cast<int>(10.0f / GameRunner::kFrameTime); ++frame)
                engine::Runtime::Step(GameRunner::kFrameTime);
            break;
        }
        default:
            s->LoadCampaign(battle.mission);
            break;
    }
    Result result = PlayLoaded(Label(battle), seed, timeLimit, narrate, statusPeriod, status, statusUnits);
    // The controller is looked up again because the battle's frames may have changed it. The quick
    // game is taken down before its mission is unloaded.
    if (battle.mode == SimOptions::Mode::QuickGame && MultiplayerController::instance != nullptr)
        MultiplayerController::instance->DestroyQuickGame();
    if (SceneController::instance == s) s->UnloadMission();
    return result;
}

namespace {

struct MissionRow {
    int won = 0;
    int played = 0;
    int hung = 0;
    double gameSeconds = 0;
};

void WriteCampaignTable(std::ostream& out, const std::map<int, MissionRow>& rows) {
    out << "\nmission  location    won  hung  mean game s\n";
    // Keyed by the location's enum value, which also sets the order of the second table. Rates
    // pool battles instead of averaging missions: 3 of 4 on one mission and 1 of 2 on another give
    // 4 of 6, or 66.7 %.
    std::map<int, std::pair<int, int>> perLocation;  // location to won, played
    for (const auto& [mission, row] : rows) {
        const Data::LocationType location = Items::instance->GetLocationTypeFromMission(mission);
        char line[96];
        std::snprintf(line, sizeof line, "%7d  %-10s %2d/%-2d  %4d  %11.1f\n", mission,
                      std::string(Data::NameOf(location)).c_str(), row.won, row.played, row.hung,
                      row.played > 0 ? row.gameSeconds / row.played : 0.0);
        out << line;
        auto& [won, played] = perLocation[static_cast<int>(location)];
        won += row.won;
        played += row.played;
    }
    out << "\nwin rate per location\n";
    for (const auto& [location, counts] : perLocation) {
        char line[96];
        std::snprintf(line, sizeof line, "  %-10s %5.1f %%  (%d of %d)\n",
                      std::string(Data::NameOf(static_cast<Data::LocationType>(location))).c_str(),
                      counts.second > 0 ? 100.0 * counts.first / counts.second : 0.0, counts.first,
                      counts.second);
        out << line;
    }
}

}  // namespace

namespace {

// The reply of a battle's worker: a first line "outcome game-seconds" that the table needs, then
// the text to print for the battle (its narration and snapshots, then its result line).
std::string PlayInWorker(const Battle& battle, std::uint64_t seed, const SimOptions& options) {
    // The worker keeps its progress in a copy of the data folder, so that workers never write
    // each other's files.
    const std::filesystem::path shared = engine::Storage::DataDir();
    const std::filesystem::path own = MakeTempDataDir();
    std::error_code ec;
    if (!own.empty()) {
        // The copy must be complete before the storage folders and the preferences are switched
        // over, because Prefs::Open is pointed at the copy. The shared path was read earlier,
        // while DataDir still named the original.
        std::filesystem::copy(shared, own, std::filesystem::copy_options::recursive, ec);
        engine::Storage::SetFolders(own, engine::Storage::AssetsDir());
        engine::Prefs::Open(own);
    }
    std::ostringstream text;
    std::function<void(const std::string&)> narrate;
    if (options.verbose) narrate = [&text](const std::string& line) { text << "  " << line << "\n"; };
    const auto status = [&text](const std::string& line) { text << "  " << line << "\n"; };
    const Result result =
        Play(battle, seed, options.timeLimit, narrate, options.statusPeriod, status, options.statusUnits);
    text << FormatResult(result) << "\n";
    if (!own.empty()) std::filesystem::remove_all(own, ec);
    char head[64];
    // Seventeen significant digits let the parent read back exactly the same double. Unit entries
    // follow on the same line as id:player drops:enemy drops:kills, so item 12 with 5, 3 and 7
    // becomes "12:5:3:7". DecodeWorkerReply must change together with this format.
    std::snprintf(head, sizeof head, "%d %.17g", static_cast<int>(result.outcome), result.gameSeconds);
    std::string reply = head;
    for (const auto& [id, t] : result.units)
        reply += " " + std::to_string(id) + ":" + std::to_string(t.playerDrops) + ":" +
                 std::to_string(t.enemyDrops) + ":" + std::to_string(t.kills);
    return reply + "\n" + text.str();
}

// Splits the reply at its first newline: the head is parsed and the rest is returned untouched as
// text to print. A missing newline, an unreadable number or an outcome out of range gives false.
// The range test relies on Victory being the lowest and NotStarted the highest value of Outcome.
bool DecodeWorkerReply(const std::string& reply, Result& result, std::string& text) {
    const std::size_t eol = reply.find('\n');
    if (eol == std::string::npos) return false;
    std::istringstream head(reply.substr(0, eol));
    int outcome = 0;
    double gameSeconds = 0;
    if (!(head >> outcome >> gameSeconds) || outcome < static_cast<int>(Outcome::Victory) ||
        outcome > static_cast<int>(Outcome::NotStarted))
        return false;
    result.outcome = static_cast<Outcome>(outcome);
    result.gameSeconds = gameSeconds;
    for (std::string entry; head >> entry;) {
        int id = 0;
        UnitTally t;
        if (std::sscanf(entry.c_str(), "%d:%d:%d:%d", &id, &t.playerDrops, &t.enemyDrops, &t.kills) != 4)
            return false;
        result.units[id] = t;
    }
    text = reply.substr(eol + 1);
    return true;
}

// Every roster unit (the ground roster, then the support roster), then any other unit that came
// onto the field, with its drops by side and its kills.
void WriteUnitTable(std::ostream& out, const std::map<int, UnitTally>& units) {
    std::vector<int> order;
    for (int list : {Data::Ids::GROUND_ROSTER, Data::Ids::AIR_ROSTER})
        for (int id : BattleData::GetMarketItems(list))
            if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    // Everything appended after this point is not a roster unit. The index alone then decides the
    // star: with 20 roster ids, rows 0 to 19 get one. The duplicate check above keeps an id found
    // in both lists to a single row.
    const std::size_t rosterSize = order.size();
    for (const auto& [id, t] : units)
        if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    out << "\nunits    name                   dropped by player / enemy     kills\n";
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int id = order[i];
        const auto found = units.find(id);
        const UnitTally t = found != units.end() ? found->second : UnitTally{};
        const Data::SceneItemData* record = BattleData::GetSceneItem(id);
        char line[128];
        std::snprintf(line, sizeof line, "%5d%s  %-22s %10d / %-10d %10d\n", id, i < rosterSize ? "*" : " ",
                      record != nullptr ? record->name.c_str() : "?", t.playerDrops, t.enemyDrops, t.kills);
        out << line;
    }
    out << "  (* a roster unit)\n";
}

}  // namespace

int RunHarness(const SimOptions& options, std::ostream& out) {
    const bool echo = engine::Log::Echo();
    engine::Log::SetEcho(options.verbose);
    engine::Log::SetVerbose(options.verbose);
    std::filesystem::path tempDir;
    CommandLine boot;
    boot.headless = true;
    boot.assetsDir = options.assetsDir;
    boot.dataDir = options.dataDir;
    if (boot.dataDir.empty()) {
        tempDir = MakeTempDataDir();
        if (tempDir.empty()) {
            out << "battle_sim: cannot create a temporary data folder\n";
            engine::Log::SetEcho(echo);
            return 1;
        }
        boot.dataDir = tempDir.string();
    }
    // Battles have no use for the world time: the harness sends no requests.
    const bool fetched = WorldClock::fetchEnabled;
    WorldClock::fetchEnabled = false;
    // Common way out once the game has been started. The game is shut down before the folder is
    // removed, so files written during shutdown go with it. A data folder given by the caller
    // leaves tempDir empty and is not deleted.
    auto finish = [&](int code) {
        GameRunner::Finish(code);
        WorldClock::fetchEnabled = fetched;
        if (!tempDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(tempDir, ec);
        }
        engine::Log::SetEcho(echo);
        return code;
    };
    if (!GameRunner::Start(boot) || !GameRunner::RunUntilMainMenu()) {
        out << "battle_sim: start-up failed; see the log (--verbose)\n";
        return finish(1);
    }
    if (options.verbose) {
        std::string missing;
        for (const std::string& call : BattleCommander::MissingHudCalls())
            missing += (missing.empty() ? "" : ", ") + call;
        if (!missing.empty()) out << "commander: the battle manager lacks " << missing << "; skipped\n";
    }

    std::vector<Battle> battles;
    if (options.mode == SimOptions::Mode::Campaign) {
        for (int m = options.from; m <= options.to; ++m) {
            Battle battle;
            battle.mission = m;
            // Unless one progress point is set for the whole run, each mission is played with the
            // progress that belongs to it.
            battle.progressMission = options.progressMission > 0 ? options.progressMission : m;
            battles.push_back(battle);
        }
    } else {
        Battle battle;
        battle.mode = options.mode;
        battle.mission = options.mode == SimOptions::Mode::Boss ? options.bossId : options.mission;
        battle.custom = options.custom;
        // An explicit progress mission wins. Otherwise a single mission uses its own number, and
        // boss, custom and quick battles use the progress of mission 1.
        battle.progressMission = options.progressMission > 0                 ? options.progressMission
                                 : options.mode == SimOptions::Mode::Mission ? options.mission
                                                                             : 1;
        battles.push_back(battle);
    }

    struct Job {
        const Battle* battle;
        std::uint64_t seed;
    };
    // Jobs point into battles, so that vector must not grow from here on. Seeds count up from the
    // chosen one and repeat for every battle: seed 7 with three battles gives 7, 8 and 9 for each
    // mission, which keeps missions comparable.
    std::vector<Job> jobs;
    for (const Battle& battle : battles)
        for (int i = 0; i < options.battles; ++i)
            jobs.push_back(Job{&battle, options.seed + static_cast<std::uint64_t>(i)});

    // Every battle is played in a child forked from the game as it stands now, so it starts from
    // the state start-up left, whatever was played before it or beside it: the opponent's
    // carried-over wait gate and tallies, the game clock and the pools are those of a fresh game.
    engine::Prefs::Save();
    bool allEnded = true;
    std::map<int, MissionRow> rows;
    std::map<int, UnitTally> units;
    // The first callback plays the battle in the worker, and its returned string is what reaches
    // the parent. The second one runs in the parent and may therefore add to rows, units and
    // allEnded.
    BattleWorkers::Run(
        static_cast<int>(jobs.size()), options.jobs,
        [&](int index) { return PlayInWorker(*jobs[index].battle, jobs[index].seed, options); },
        [&](int index, const std::optional<std::string>& reply) {
            const Job& job = jobs[index];
            Result result;
            result.label = Label(*job.battle);
            result.seed = job.seed;
            std::string text;
            // A worker that gave no reply or an unreadable one is reported as a battle that did
            // not start. It still counts as played, lands in the hung column and makes the harness
            // return 1.
            if (!reply || !DecodeWorkerReply(*reply, result, text)) {
                text = result.label + ": the battle's worker process failed, seed " +
                       std::to_string(job.seed) + "\n";
                result.outcome = Outcome::NotStarted;
            }
            out << text;
            out.flush();
            const bool ended = result.outcome == Outcome::Victory || result.outcome == Outcome::Defeat;
            allEnded = allEnded && ended;
            MissionRow& row = rows[job.battle->mission];
            ++row.played;
            if (result.outcome == Outcome::Victory) ++row.won;
            if (!ended) ++row.hung;
            row.gameSeconds += result.gameSeconds;
            for (const auto& [id, t] : result.units) {
                UnitTally& sum = units[id];
                sum.playerDrops += t.playerDrops;
                sum.enemyDrops += t.enemyDrops;
                sum.kills += t.kills;
            }
        });
    if (options.mode == SimOptions::Mode::Campaign) {
        WriteCampaignTable(out, rows);
        WriteUnitTable(out, units);
    }
    return finish(allEnded ? 0 : 1);
}

std::unique_ptr<Session> BeginAutoplay(std::uint64_t seed, int chosen) {
    SceneController* s = SceneController::instance;
    if (s == nullptr) {
        engine::Log::Error("Autoplay: no battle manager");
        return nullptr;
    }
    // A running battle is kept if no mission was chosen or the chosen one is already running. With
    // mission 5 running, a choice of 0 or 5 keeps it, while 7 unloads it and loads 7. A kept
    // battle is not reseeded, so the seed then reaches just the commander.
    const bool other = chosen > 0 && s->currentMission != chosen;
    if (other && s->warStarted) s->UnloadMission();
    if (!s->warStarted || s->stage == nullptr || other) {
        const int mission = chosen > 0 ? chosen : NextUnwonMission();
        engine::Log::Step("Autoplay: loading campaign mission " + std::to_string(mission));
        engine::Random::Seed(seed);
        s->LoadCampaign(mission);
    } else {
        engine::Log::Step("Autoplay: start-up began campaign mission " + std::to_string(s->currentMission));
    }
    const std::string label = "mission " + std::to_string(s->currentMission);
    std::string deck;
    for (int id : s->selectedTroops)
        deck += (deck.empty() ? "" : " ") + std::to_string(id);
    engine::Log::Step("Autoplay: deck " + deck);
    for (const std::string& call : BattleCommander::MissingHudCalls())
        engine::Log::Step("Autoplay: the battle manager has no " + call + " yet; the commander skips it");
    return std::make_unique<Session>(label, seed, kAutoplayTimeLimit,
                                     [](const std::string& line) { engine::Log::Step("Autoplay: " + line); });
}

int EndAutoplay(Session& session) {
    // Finish reads the kill counts from the loaded battle, so it comes before the unload. A battle
    // that was not decided stays loaded and gives exit code 1.
    const Result result = session.Finish();
    engine::Log::Step("Autoplay: " + FormatResult(result));
    if (result.outcome == Outcome::Victory || result.outcome == Outcome::Defeat) {
        SceneController* s = SceneController::instance;
        if (s != nullptr && s->warStarted) s->UnloadMission();
        return 0;
    }
    return 1;
}

int AutoplayOneBattle(std::uint64_t seed, const std::function<void()>& beforeUnload, int mission,
                      const std::function<void(double)>& afterFrame) {
    std::unique_ptr<Session> session = BeginAutoplay(seed, mission);
    if (session == nullptr) return 1;
    const double start = engine::Time::time;
    while (session->BeginFrame()) {
        engine::Runtime::Step(GameRunner::kFrameTime);
        session->EndFrame();
        if (afterFrame) afterFrame(engine::Time::time - start);
    }
    // Called while the battle is still loaded, so the callback can look at its final state. It
    // also runs when the session ended without playing a frame.
    if (beforeUnload) beforeUnload();
    return EndAutoplay(*session);
}

}  // namespace BattleRunner
