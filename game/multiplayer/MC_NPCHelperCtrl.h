#pragma once

#include <array>
#include <string>

#include "data/TextRecords.h"
#include "engine/core/Vector.h"
#include "engine/routine/Timers.h"

class MultiplayerController;
class StageItemBaseCtrl;

// The simulated opponent of a quick game: joins after a few seconds, then earns on a schedule set
// by its difficulty and every half second decides on one drop, trench opening, one-time attack or
// mask, through the same battle operations as the computer opponent.
class MC_NPCHelperCtrl {
public:
    static constexpr std::array<const char*, 49> randomNames = {
        "uneasinessnet",      "tacitdifference",   "wrathbatter",
        "dropletbriefcase",   "pioneerevil",       "kneepadsdarcy",
        "orbitcrewmate",      "machineoverhead",   "writhepage",
        "exclusiveeasington", "winterblog",        "camrosekool",
        "harmonicascheme",    "citricwizard",      "answeruncross",
        "raspingtrainer",     "follicleskid",      "thinchanged",
        "anxietyarnold",      "stubbedtwister",    "supplysubsidize",
        "woolyengland",       "missionblossom",    "coshefty",
        "skitclay",           "skiingbestow",      "tigeradvance",
        "erasercheck",        "zitdose",           "mensglaze",
        "identicalgreasily",  "zoeypathetic",      "lobblyangina",
        "wossprune",          "mustardtirade",     "hexapodhill",
        "compostexile",       "fetalsalami",       "drolsayfertile",
        "unhealthyfootnote",  "draftpetrified",    "unwatchedisraeli",
        "maintainrichard",    "helixchallenge",    "bunionwashing",
        "bankeroverfill",     "handclaspwhatever", "patterndoughy",
        "asymmetricsurcharge"};
    static constexpr std::array<int, 11> _itemIDs = {56, 57, 60, 58, 59, 76, 141, 66, 1001, 1001, 1001};
    static constexpr int kTrenchOpening = 1001;
    static constexpr int kAircraft = 141;
    static constexpr int kGas = 66;
    static constexpr int kMask = 68;
    static constexpr int kSoldier = 56;

    Data::UserData opponent;
    int _difficultyLevel = 1;
    int _moneyResource = 0;
    float _startTime = 0.0f;
    float _lastMoneyResourceUpdateTime = 0.0f;
    int _lastOpenedTrenchIndex = 0;
    bool isMaskNeeded = false;
    bool _isMaskActivated = false;
    bool _isAircraftUsed = false;
    bool _isGasUsed = false;

    explicit MC_NPCHelperCtrl(MultiplayerController& controller) : _controller(controller) {}
    ~MC_NPCHelperCtrl();

    void CreateQuickGame();
    void DestroyQuickGame();
    void StartGame();
    void UseMask();
    // One pass of the decision routine: income, then one decision.
    void _Tick();
    void _Decide();
    // The income step alone.
    void _Earn(float now);
    // Where a drop of `itemId` lands: the aircraft on a player's soldier, the gas on the trench
    // the enemy holds, the rest at the path's end.
    engine::Vector3 _DropPosition(int itemId) const;
    bool IsJoining() const { return _joinRoutine.IsActive(); }
    bool IsDeciding() const { return _decisionRoutine.IsActive(); }

private:
    void _StopDecisions();
    void _SetEnemyMasks(bool on) const;

    MultiplayerController& _controller;
    engine::TimerHandle _joinRoutine;
    engine::TimerHandle _decisionStart;
    engine::TimerHandle _decisionRoutine;
    engine::TimerHandle _maskRoutine;
    // The stage the decisions were started for; a different one means the battle was unloaded.
    const StageItemBaseCtrl* _stage = nullptr;
};
