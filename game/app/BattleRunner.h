#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include "app/BattleCommander.h"
#include "app/SimOptions.h"
#include "engine/core/Event.h"

class SceneController;

// Plays whole battles headless, at a fixed 60 frames per second of game time and as fast as the
// machine allows, with the battle commander on the player's side. Shared by `bench/battle_sim`,
// `mudfront --autoplay` and the benchmarks. Needs a booted game (GameRunner::Start and
// RunUntilMainMenu), except RunHarness, which boots and ends one itself.
namespace BattleRunner {

enum class Outcome { Victory, Defeat, Hung, NotStarted };
const char* OutcomeName(Outcome outcome);

struct Battle {
    SimOptions::Mode mode = SimOptions::Mode::Mission;
    int mission = 1;  // campaign mission, or the boss record id
    SimOptions::Custom custom;
    // Apply the campaign progress policy for this mission first; -1: keep the player's progress.
    int progressMission = -1;
};

// What one unit id did in a battle.
struct UnitTally {
    int playerDrops = 0;  // times it came onto the field on the player's side
    int enemyDrops = 0;   // on the enemy's side (opponent drops, stationary units, placed items)
    int kills = 0;        // units whose last hit or blast came from it
};

struct Result {
    std::string label;  // "mission 12", "boss 296", "custom"
    int mission = 0;
    std::uint64_t seed = 0;
    Outcome outcome = Outcome::NotStarted;
    double gameSeconds = 0;
    long long frames = 0;
    double wallMs = 0;
    int peakUnits = 0;    // the most live units of both sides in one frame
    int playerKills = 0;  // enemy units the player killed
    int enemyKills = 0;   // player units the enemy killed
    BattleCommander::Counts actions;
    std::map<int, UnitTally> units;  // by unit id
};

// One battle played frame by frame, for loops that run the frames themselves (the window). Made on
// a loaded battle, it begins it as the mission loading window would (OnMissionLoaded). Each frame:
// BeginFrame (false once the battle ended or ran out of time; the commander acts otherwise), one
// Runtime::Step, EndFrame. Finish gives the result.
class Session {
public:
    Session(const std::string& label, std::uint64_t seed, double timeLimit,
            std::function<void(const std::string&)> narrate = {}, double statusPeriod = 0.0,
            std::function<void(const std::string&)> status = {}, bool statusUnits = false);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool BeginFrame();
    void EndFrame();
    Result Finish();

private:
    void _StopTallies();

    double _timeLimit;
    std::function<void(const std::string&)> _narrate;
    double _statusPeriod;
    std::function<void(const std::string&)> _status;
    bool _statusUnits;
    BattleCommander _commander;
    SceneController* _scene = nullptr;
    Result _result;
    std::chrono::steady_clock::time_point _wallStart;
    double _start = 0.0;
    double _nextStatus = 0.0;
    bool _ended = false;
    engine::EventHandle _added = 0;
    engine::EventHandle _died = 0;
};

// Loads the battle (after unloading any running one and applying the progress), begins it as the
// mission loading window would (OnMissionLoaded), and plays it until it ends or `timeLimit` game
// seconds pass. The random source is seeded with `seed` before the load. The battle is unloaded
// afterwards. With a `statusPeriod` above 0, `status` gets the progress given (campaign progress
// only) and a snapshot of the battle every `statusPeriod` game seconds, listing the live units too
// with `statusUnits`.
Result Play(const Battle& battle, std::uint64_t seed, double timeLimit,
            const std::function<void(const std::string&)>& narrate = {}, double statusPeriod = 0.0,
            const std::function<void(const std::string&)>& status = {}, bool statusUnits = false);
// Plays the battle already loaded in the battle manager.
Result PlayLoaded(const std::string& label, std::uint64_t seed, double timeLimit,
                  const std::function<void(const std::string&)>& narrate = {}, double statusPeriod = 0.0,
                  const std::function<void(const std::string&)>& status = {}, bool statusUnits = false);

// "mission 12: victory, 143.20 s game, 8592 frames, 35.1 ms wall, 4079x, peak 87 units, kills 40
// player / 31 enemy, seed 3"
std::string FormatResult(const Result& result);
// Game time over wall time, rounded down (0 when no wall time was measured).
long long SpeedUp(const Result& result);

// The whole harness: boots on the shipped content (in a fresh temporary data folder unless one is
// given), plays what the options ask, writes one line per battle (and the campaign table) to
// `out`, and ends the game. Returns 0 when every battle ended, 1 when one hung or did not start.
int RunHarness(const SimOptions& options, std::ostream& out);

// A fresh folder for a harness's progress: under $TMPDIR when set, else on the memory file system
// (/dev/shm) where there is one, else the system's temporary folder. Empty when it cannot be made.
std::filesystem::path MakeTempDataDir();

// `mudfront --autoplay`: on a booted game, plays the battle start-up began (a new player's first
// mission) or else the player's next unwon campaign mission, logging the commander's actions and
// the outcome. `beforeUnload` runs after the last frame, while the battle is still on the field.
// Returns 0 when the battle ended, 1 when it hung or could not start.
// `mission` 0 plays the first mission not won; `afterFrame`, when set, is told the battle's game
// seconds after each frame.
int AutoplayOneBattle(std::uint64_t seed, const std::function<void()>& beforeUnload = {}, int mission = 0,
                      const std::function<void(double)>& afterFrame = {});
// The same in steps: the session of the battle to autoplay (null, logged, without a battle
// manager), and its end (logs the outcome, unloads an ended battle; 0 when it ended, else 1).
std::unique_ptr<Session> BeginAutoplay(std::uint64_t seed, int mission = 0);
int EndAutoplay(Session& session);

}  // namespace BattleRunner
