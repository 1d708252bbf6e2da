#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"

class SceneItemBaseCtrl;

// What the battle shows, sounds and reports, raised at the point of the battle's sequence where it
// happens. The battle calls nothing above it: the HUD, the UI facade, the sound manager, the
// camera and the ad and analytics controllers subscribe in their own Awake. With no listener
// (the harness, most tests) a raise does nothing.
struct BattleEvents {
    // A colour of the battle message log, components 0 to 1.
    struct LogColor {
        float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
        bool operator==(const LogColor&) const = default;
    };

    // ---- Screens and the battle's course
    static inline engine::Event<> OnShowMainMenu;
    // A mission number, the custom mission's id or a boss id.
    static inline engine::Event<int> OnMissionLoading;
    // The mission-loading window has ended: the HUD opens, the camera gets ready.
    static inline engine::Event<> OnMissionLoaded;
    static inline engine::Event<> OnMissionUnloaded;
    // A won battle's mission, before anything else of the victory (the interstitial's point).
    static inline engine::Event<int> OnVictoryDecided;
    // Victory or defeat closes the HUD, then raises the result.
    static inline engine::Event<> OnCloseHud;
    static inline engine::Event<bool> OnResult;
    // Rewards wait to be collected.
    static inline engine::Event<> OnShowCollectRewards;
    // A collection window still counting credits what it holds at once; it sets the flag.
    static inline engine::Event<bool&> OnFinishRewardCollection;
    // An analytics event by name.
    static inline engine::Event<const std::string&> OnTrack;

    // ---- Messages
    // A message window that closes by itself after `autoCloseTime` seconds of real time.
    static inline engine::Event<const std::string&, float> OnMessage;
    static inline engine::Event<const std::string&, LogColor, bool> OnMessageLog;
    // A coin price could not be paid.
    static inline engine::Event<> OnLowCoins;
    // The fuel count or its refill changed.
    static inline engine::Event<> OnFuelChanged;

    // ---- Sound
    // A clip by name: loop, volume.
    static inline engine::Event<const std::string&, bool, float> OnSound;
    // One of comma-separated clip names, at random.
    static inline engine::Event<const std::string&, float> OnRandomSound;
    // A looping clip; a listener that plays it sets the source (0: nothing plays).
    static inline engine::Event<const std::string&, float, int&> OnLoopingSound;
    static inline engine::Event<int> OnStopSound;
    static inline engine::Event<> OnStopAllSounds;
    // The battle music starts (true) or stops.
    static inline engine::Event<bool> OnBattleMusic;

    // ---- Multiplayer: the player's actions a peer must hear, raised only in a multiplayer battle
    // The player dropped one paid unit; whether the player's masks are on.
    static inline engine::Event<SceneItemBaseCtrl*, bool> OnMultiplayerDropUnit;
    // The player's masks went on (true) or came off (false).
    static inline engine::Event<bool> OnMultiplayerMask;
    // An enemy unit died: its instance id.
    static inline engine::Event<const std::string&> OnMultiplayerUnitKilled;
    // A player unit took a new trench index.
    static inline engine::Event<const std::string&, int> OnMultiplayerOpenTrenchUnit;
    // The player started a gas attack against the simulated opponent: it needs masks.
    static inline engine::Event<> OnMultiplayerMaskNeeded;
    // The battle manager went away during a multiplayer battle: the quick game ends.
    static inline engine::Event<> OnMultiplayerManagerDestroyed;

    // ---- Camera
    // Amount, duration, delay.
    static inline engine::Event<float, float, float> OnShake;
    // The pan limits of the battlefield in world x.
    static inline engine::Event<float, float> OnCameraClamps;
    // Whether drags over the field place the armed drag-and-drop unit.
    static inline engine::Event<bool> OnDragAndDropArmed;

    // ---- The HUD
    // Unit button cooldowns: every button that is not drag-and-drop, or the button of one unit.
    static inline engine::Event<> OnAllUnitButtonsCooldown;
    static inline engine::Event<int> OnUnitButtonCooldown;
    // The armed drag-and-drop unit (-1: none).
    static inline engine::Event<int> OnReadyDragAndDropUnit;
    static inline engine::Event<engine::Vector3, bool> OnShowTarget;
    static inline engine::Event<> OnHideTarget;
    static inline engine::Event<> OnArtilleryMode;
    static inline engine::Event<> OnExitArtilleryMode;
    static inline engine::Event<> OnAircraftMode;
    static inline engine::Event<> OnExitAircraftMode;
    static inline engine::Event<> OnResetArtilleryRange;
    static inline engine::Event<> OnBoosterButtonsChanged;
    // One of the player's units died.
    static inline engine::Event<SceneItemBaseCtrl*> OnUserUnitKilled;
    // A unit came onto the field (any side, any way), and a unit died (after the death's
    // bookkeeping); for tallies such as the harness's.
    static inline engine::Event<const SceneItemBaseCtrl&> OnUnitAdded;
    static inline engine::Event<const SceneItemBaseCtrl&> OnUnitDied;
    static inline engine::Event<> OnMoraleChanged;
    static inline engine::Event<SceneItemBaseCtrl*> OnUnitReachedTrench;
    static inline engine::Event<> OnTrenchButtonsChanged;
    static inline engine::Event<int> OnHideTrenchActionButton;
    // A boss battle's boss has arrived; its health changed.
    static inline engine::Event<SceneItemBaseCtrl*> OnBossArrived;
    static inline engine::Event<> OnBossHealthChanged;
};
