#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Data {
struct SceneItemData;
}

// The player of the headless battle harness and of `mudfront --autoplay`. It plays the player's side
// of the running battle through the calls the battle HUD's buttons make and nothing else: unit
// buttons (a squad by `DropBunchUnit`, a drag-and-drop unit armed by `ReadyDragAndDropUnit` and
// released by the drag calls), the gas-mask button, the booster bar (`DropBoosterPacks`) and the
// trench order buttons (`OpenTrench`). It keeps the HUD's unit-button cooldowns itself, since no HUD
// exists headless, and it never changes battle state directly.
//
// The policy, looked at every `lookPeriod` seconds of game time:
// - Masks: while an enemy gas attack runs and the player's masks are off, it buys masks (the mask
//   button shows exactly then).
// - Squads: it draws the next ground unit to buy from the deck's unlocked ground units, weighted by
//   the plan's per-unit weights; once that unit's button is ready and courage covers its cost plus
//   `courageReserve` (or courage is at its cap), it taps the button and draws the next.
// - Support: when the rage cost of a ready drag-and-drop unit is affordable, it drags one (drawn by
//   weight) onto the field: strikes (records with one health point) onto the enemy's front unit,
//   anything that stands on the field one step ahead of the player's front.
// - Boosters: from `boosterStart` on, at most one every `boosterGap` seconds, the first booster of
//   the bar (rank-unlocked, with stock) whose condition holds: reinforcements and barrage when an
//   enemy unit is in the player's half of the field, the medic kit with at least six of the
//   player's units out, the others with at least four.
// - Trenches: a trench that holds `releaseSize` of the player's run-and-hit units, or has held any
//   of them for `releaseWait` seconds, is released with its trench order button.
// Its draws come from its own generator seeded by the battle's seed, so the game's random stream is
// the same whatever the commander does.
class BattleCommander {
public:
    // The numbers of the policy, drawn once from the seed.
    struct Plan {
        int courageReserve = 0;        // courage kept back after buying a squad: 0 to 40
        int releaseSize = 0;           // units a trench holds before it is released: 3 to 8
        float releaseWait = 0;         // seconds a trench holds units before it is released: 4 to 10
        float boosterStart = 0;        // seconds of battle before the first booster: 15 to 45
        float boosterGap = 0;          // seconds between two boosters: 20 to 40
        float lookPeriod = 0;          // seconds between two looks: 0.2 to 0.4
        std::uint64_t weightSeed = 0;  // seeds the per-unit weights
        bool operator==(const Plan&) const = default;
    };
    static Plan DrawPlan(std::uint64_t seed);
    // A unit's weight in the squad and support draws, from 0.5 to 1.5; fixed for a plan.
    static float Weight(const Plan& plan, int itemId);

    // Which of the HUD's battle calls the battle manager of this build offers; the commander
    // leaves out what is missing (a squad then goes through the three-argument DropBunchUnit).
    static std::vector<std::string> AvailableHudCalls();
    static std::vector<std::string> MissingHudCalls();

    explicit BattleCommander(std::uint64_t seed);

    // Once per frame while the battle runs (after OnMissionLoaded).
    void Update();

    const Plan& GetPlan() const { return _plan; }
    // One line per action, when set.
    std::function<void(const std::string&)> onAction;

    struct Counts {
        int squads = 0;
        int supports = 0;
        int masks = 0;
        int boosters = 0;
        int releases = 0;
        bool operator==(const Counts&) const = default;
    };
    const Counts& GetCounts() const { return _counts; }

private:
    struct Button {
        int itemId = 0;
        const Data::SceneItemData* record = nullptr;
        bool dragAndDrop = false;
        bool coolingDown = false;
        double cooldownStart = 0;
        float cooldownDuration = 0;
    };

    void _BuildBar();
    void _RefreshCooldowns(double now);
    void _StartCooldown(Button& button, double now);
    Button* _FindButton(int itemId);
    bool _Ready(const Button& button) const;
    void _Masks();
    void _Squads(double now);
    void _Support(double now);
    void _Boosters(double now);
    void _Trenches(double now);
    int _DrawWeighted(const std::vector<int>& ids);
    float _NextFloat();
    void _Say(const std::string& line);

    Plan _plan;
    std::uint64_t _state = 0;
    bool _barBuilt = false;
    std::vector<Button> _buttons;
    double _startTime = 0;
    double _nextLook = 0;
    double _lastBooster = -1e9;
    int _nextSquad = -1;
    // Trench index to the game time it began holding the player's units.
    std::map<int, double> _holdingSince;
    Counts _counts;
};
