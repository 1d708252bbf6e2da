#include "app/BattleRunner.h"

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <system_error>

#include "app/CampaignProgress.h"
#include "app/GameRunner.h"
#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "data/Enums.h"
#include "data/Items.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "progress/UtilsStore.h"
#include "progress/WorldClock.h"

namespace BattleRunner {

namespace {

constexpr int kLastCampaignMission = 168;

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
        default:
            return "mission " + std::to_string(battle.mission);
    }
}

// The first campaign mission the player has not won yet.
int NextUnwonMission() {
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
        std::error_code ec;
        base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                             : std::filesystem::temp_directory_path(ec);
    }
    std::string pattern = (base / "mudfront-sim-XXXXXX").string();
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

Result PlayLoaded(const std::string& label, std::uint64_t seed, double timeLimit,
                  const std::function<void(const std::string&)>& narrate, double statusPeriod,
                  const std::function<void(const std::string&)>& status, bool statusUnits) {
    Result result;
    result.label = label;
    result.seed = seed;
    SceneController* s = SceneController::instance;
    if (s == nullptr || !s->warStarted || s->stage == nullptr) return result;
    result.mission = s->currentMission;

    using Clock = std::chrono::steady_clock;
    const Clock::time_point wallStart = Clock::now();
    s->OnMissionLoaded();
    BattleCommander commander(seed);
    const double start = engine::Time::time;
    if (narrate) {
        commander.onAction = [&narrate, start](const std::string& line) {
            char at[32];
            std::snprintf(at, sizeof at, "%7.2f s  ", engine::Time::time - start);
            narrate(at + line);
        };
    }
    result.outcome = Outcome::Hung;
    double nextStatus = statusPeriod;
    while (engine::Time::time - start < timeLimit) {
        if (status && statusPeriod > 0.0 && engine::Time::time - start >= nextStatus) {
            status(Snapshot(*s, engine::Time::time - start, statusUnits));
            nextStatus += statusPeriod;
        }
        if (s->War().warEnded) {
            result.outcome = s->War().warPassed ? Outcome::Victory : Outcome::Defeat;
            break;
        }
        commander.Update();
        engine::Runtime::Step(GameRunner::kFrameTime);
        ++result.frames;
        result.peakUnits = std::max(result.peakUnits, LiveUnits(*s));
        // A battle manager that went away (a scene change) cannot end the battle any more.
        if (SceneController::instance != s) break;
    }
    if (result.outcome == Outcome::Hung && SceneController::instance == s && s->War().warEnded)
        result.outcome = s->War().warPassed ? Outcome::Victory : Outcome::Defeat;
    result.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - wallStart).count();
    result.gameSeconds = engine::Time::time - start;
    if (SceneController::instance == s) {
        result.playerKills = s->War().killedCount;
        result.enemyKills = s->War().deathCount;
    }
    result.actions = commander.GetCounts();
    return result;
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
    if (s->warStarted || s->stage != nullptr) s->UnloadMission();
    if (battle.progressMission > 0) {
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
        default:
            s->LoadCampaign(battle.mission);
            break;
    }
    Result result = PlayLoaded(Label(battle), seed, timeLimit, narrate, statusPeriod, status, statusUnits);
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

    std::function<void(const std::string&)> narrate;
    if (options.verbose) narrate = [&out](const std::string& line) { out << "  " << line << "\n"; };
    const auto status = [&out](const std::string& line) { out << "  " << line << "\n"; };

    std::vector<Battle> battles;
    if (options.mode == SimOptions::Mode::Campaign) {
        for (int m = options.from; m <= options.to; ++m) {
            Battle battle;
            battle.mission = m;
            battle.progressMission = options.progressMission > 0 ? options.progressMission : m;
            battles.push_back(battle);
        }
    } else {
        Battle battle;
        battle.mode = options.mode;
        battle.mission = options.mode == SimOptions::Mode::Boss ? options.bossId : options.mission;
        battle.custom = options.custom;
        battle.progressMission = options.progressMission > 0                 ? options.progressMission
                                 : options.mode == SimOptions::Mode::Mission ? options.mission
                                                                             : 1;
        battles.push_back(battle);
    }

    bool allEnded = true;
    std::map<int, MissionRow> rows;
    for (const Battle& battle : battles) {
        for (int i = 0; i < options.battles; ++i) {
            const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(i);
            const Result result = Play(battle, seed, options.timeLimit, narrate, options.statusPeriod, status,
                                       options.statusUnits);
            out << FormatResult(result) << "\n";
            out.flush();
            const bool ended = result.outcome == Outcome::Victory || result.outcome == Outcome::Defeat;
            allEnded = allEnded && ended;
            MissionRow& row = rows[battle.mission];
            ++row.played;
            if (result.outcome == Outcome::Victory) ++row.won;
            if (!ended) ++row.hung;
            row.gameSeconds += result.gameSeconds;
        }
    }
    if (options.mode == SimOptions::Mode::Campaign) WriteCampaignTable(out, rows);
    return finish(allEnded ? 0 : 1);
}

int AutoplayOneBattle(std::uint64_t seed) {
    SceneController* s = SceneController::instance;
    if (s == nullptr) {
        engine::Log::Error("Autoplay: no battle manager");
        return 1;
    }
    std::string label;
    if (!s->warStarted || s->stage == nullptr) {
        const int mission = NextUnwonMission();
        engine::Log::Step("Autoplay: loading campaign mission " + std::to_string(mission));
        engine::Random::Seed(seed);
        s->LoadCampaign(mission);
    } else {
        engine::Log::Step("Autoplay: start-up began campaign mission " + std::to_string(s->currentMission));
    }
    label = "mission " + std::to_string(s->currentMission);
    std::string deck;
    for (int id : s->selectedTroops)
        deck += (deck.empty() ? "" : " ") + std::to_string(id);
    engine::Log::Step("Autoplay: deck " + deck);
    for (const std::string& call : BattleCommander::MissingHudCalls())
        engine::Log::Step("Autoplay: the battle manager has no " + call + " yet; the commander skips it");
    const Result result = PlayLoaded(label, seed, 1200.0,
                                     [](const std::string& line) { engine::Log::Step("Autoplay: " + line); });
    engine::Log::Step("Autoplay: " + FormatResult(result));
    if (result.outcome == Outcome::Victory || result.outcome == Outcome::Defeat) {
        if (SceneController::instance == s) s->UnloadMission();
        return 0;
    }
    return 1;
}

}  // namespace BattleRunner
