#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Timers.h"
#include "ui/ClosableWindowCtrl.h"

class WindowBindings;
namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

struct ResultWindowOptions : ClosableWindowOptions {
    bool victory = false;
};
struct ResultWindowMultiplayerOptions : ClosableWindowOptions {
    bool victory = false;
};
struct NewLevelWindowOptions : ClosableWindowOptions {
    int level = 0;
};
struct MessageWindowOptions : ClosableWindowOptions {
    std::string message;
    // Seconds of real time; 0 or less: stays until closed.
    float time = 0;
};
struct OverlayMessageWindowOptions : ClosableWindowOptions {
    std::string message;
    // Seconds of game time; -1: stays until closed.
    float autoCloseTime = 0;
};
struct AlertWindowOptions : ClosableWindowOptions {
    std::string alerttitle;
    std::string message;
    std::string button1String;
    std::string button2String;
    std::function<void()> button1Callback;
    std::function<void()> button2Callback;
    bool enableCloseButton = false;
};
struct TutorialWindowOptions : ClosableWindowOptions {
    std::string caption;
    std::string description;
    std::string imageName;
};
struct TutorialMessageWindowOptions : ClosableWindowOptions {
    std::string message;
};
struct BoosterPackPurchaseWindowOptions : ClosableWindowOptions {
    int itemId = 0;
    std::function<void()> OnSuccess;
};

// Pauses the battle: resume, mute, back to the menu, retry for fuel.
class PauseWindowCtrl : public ClosableWindowCtrl {
public:
    static inline PauseWindowCtrl* instance = nullptr;
    engine::Text* MissionLabel = nullptr;
    engine::Text* MissionText = nullptr;
    engine::GameObject* SoundOn = nullptr;
    engine::GameObject* SoundOff = nullptr;
    engine::Text* PlayButtonFuelText = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void OnClickResumeButton();
    void OnClickMuteButton();
    void OnClickMenuButton();
    void OnClickRetryButton();

    static void Bind(WindowBindings& b, PauseWindowCtrl* self);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override;

private:
    void _RefreshSound();
};

// The battle's result: the outcome, its figures, and on a victory the rewards.
class ResultWindowCtrl : public ClosableWindowCtrl {
public:
    static inline ResultWindowCtrl* instance = nullptr;
    engine::GameObject* Glare = nullptr;
    engine::Text* TitleText = nullptr;
    engine::Text* VictoryOrDefeatText = nullptr;
    engine::GameObject* WingsLeft = nullptr;
    engine::GameObject* WingsRight = nullptr;
    engine::Text* SpentText = nullptr;
    engine::Text* DeathsText = nullptr;
    engine::GameObject* NextButton = nullptr;
    engine::GameObject* RetryButton = nullptr;
    engine::GameObject* LoseBestDeal = nullptr;
    engine::GameObject* WeaponeImporovement = nullptr;
    engine::Text* MissionLabel = nullptr;
    engine::Text* MissionText = nullptr;
    engine::GameObject* RewardLabel = nullptr;
    engine::GameObject* RewardsPanel = nullptr;
    engine::GameObject* HintPanel = nullptr;
    engine::GameObject* GetRewardByAdPanel = nullptr;
    engine::Text* GetRewardByAdCountText = nullptr;
    engine::Text* RetryButtonFuelText = nullptr;
    std::vector<engine::GameObject*> VictoryItems;
    std::vector<engine::GameObject*> DefeatItems;
    engine::Text* TimePlayedText = nullptr;
    engine::Text* KilledText = nullptr;
    engine::Text* LostText = nullptr;
    engine::Color victoryColor{0.98f, 0.8f, 0.3f, 1.0f};
    engine::Color defeatColor{1.0f, 0.55f, 0.45f, 1.0f};

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void Close() override;
    void OnClickOKButton();
    void OnClickRetryButton();
    void OnClickGetButton();

    bool IsVictory() const { return _isVictory; }
    int RewardByAdCount() const { return _rewardByAdCount; }
    // Each row of the reward list: item id, count shown, glow.
    struct RewardRow {
        int itemId = 0;
        int count = 0;
        bool glow = false;
    };
    const std::vector<RewardRow>& Rewards() const { return _rows; }
    // "m:s" of whole minutes and seconds without leading zeros.
    static std::string FormatTimePlayed(float seconds);

    static void Bind(WindowBindings& b, ResultWindowCtrl* self);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override;

private:
    void _AddReward(int itemId, int count, bool glow);

    bool _isVictory = false;
    int _rewardByAdCount = 0;
    int _coinRow = -1;
    std::vector<RewardRow> _rows;
    std::vector<engine::Ref<engine::GameObject>> _rowObjects;
};

// The multiplayer result (nothing opens it in a single-player game).
class ResultWindowMultiplayerCtrl : public ClosableWindowCtrl {
public:
    static inline ResultWindowMultiplayerCtrl* instance = nullptr;
    engine::Text* SpentText = nullptr;
    engine::Text* DeathsText = nullptr;
    engine::Text* CoinCountText = nullptr;
    engine::GameObject* X3Panel = nullptr;
    engine::GameObject* TryAgainButton = nullptr;
    engine::Text* UserName = nullptr;
    engine::Text* OpponentName = nullptr;
    engine::GameObject* UserWinner = nullptr;
    engine::GameObject* OpponentWinner = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void OnClickMainMenuButton();
    void OnClickTryAgainButton();
    void OnClickGainResourcesPanel();

    static void Bind(WindowBindings& b, ResultWindowMultiplayerCtrl* self);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override;

private:
    bool _isUsedX3Reward = false;
    int _gainedCoinCount = 0;
};

// A new rank: the units it unlocks join the deck.
class NewRankWindowCtrl : public ClosableWindowCtrl {
public:
    static inline NewRankWindowCtrl* instance = nullptr;
    std::string UnlockedUnitItem = "UnlockedUnitItem";
    engine::Text* RankText = nullptr;
    engine::GameObject* UnlockedUnitsPanel = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void OnClickOKButton();
    // The ground units listed (tests read them).
    const std::vector<int>& ListedUnits() const { return _listed; }

    static void Bind(WindowBindings& b, NewRankWindowCtrl* self);

protected:
    void OnDestroy() override;

private:
    std::vector<int> _listed;
};

// A short message; closes by itself after its time in real time, or with its button.
class MessageWindowCtrl : public ClosableWindowCtrl {
public:
    static inline MessageWindowCtrl* instance = nullptr;
    engine::Text* MessageText = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void OnClickCloseButton();

    static void Bind(WindowBindings& b, MessageWindowCtrl* self);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override;

private:
    engine::Routine _CloseAfter(float seconds);
    engine::RoutineHandle _closeRoutine;
};

// A status line over everything ("Please wait...").
class OverlayMessageWindowCtrl : public ClosableWindowCtrl {
public:
    static inline OverlayMessageWindowCtrl* instance = nullptr;
    engine::Text* MessageText = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void Close() override;

    static void Bind(WindowBindings& b, OverlayMessageWindowCtrl* self);

protected:
    void OnDestroy() override;

private:
    engine::TimerHandle _closeTimer;
};

// A question with two answers.
class AlertWindowCtrl : public ClosableWindowCtrl {
public:
    static inline AlertWindowCtrl* instance = nullptr;
    engine::Text* TitleText = nullptr;
    engine::Text* MessageText = nullptr;
    engine::Text* Button1Text = nullptr;
    engine::Text* Button2Text = nullptr;
    engine::GameObject* CloseButton = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void OnClickButton1();
    void OnClickButton2();
    void OnClickCloseButton();

    static void Bind(WindowBindings& b, AlertWindowCtrl* self);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override;

private:
    std::shared_ptr<AlertWindowOptions> _options;
};

// A tutorial card: pauses the battle while it shows.
class TutorialWindowCtrl : public ClosableWindowCtrl {
public:
    static inline TutorialWindowCtrl* instance = nullptr;
    std::function<void()> OnClose;
    engine::Text* Title = nullptr;
    engine::Text* Description = nullptr;
    engine::GameObject* MoneyResourceThumb = nullptr;
    engine::GameObject* DragNDropThumb = nullptr;
    engine::GameObject* RagePointsResourceThumb = nullptr;
    engine::GameObject* SwipeThumb = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void Close() override;

    static void Bind(WindowBindings& b, TutorialWindowCtrl* self);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override;
};

// A tutorial hint bubble; it closes at the end of its "hide" animation.
class TutorialMessageWindowCtrl : public ClosableWindowCtrl {
public:
    static inline TutorialMessageWindowCtrl* instance = nullptr;
    engine::Text* MessageText = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void Close() override;
    void OnAnimationEndEvent();

    static void Bind(WindowBindings& b, TutorialMessageWindowCtrl* self);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // The "hide" animation: a short fade, run here since the bubble has no armature.
    bool _hiding = false;
    float _hideLeft = 0;
};

// The arrow that points at what a tutorial step asks the player to press.
class TutorialArrowCtrl : public engine::Component {
public:
    engine::GameObject* Arrow = nullptr;
    engine::RectTransform* RectTransform = nullptr;
    engine::Image* ToolTipImage = nullptr;
    float angle = 0;

    // A UI element is pointed at where it is on screen; a battlefield object through the camera.
    void SetTarget(engine::GameObject* target);
    void SetAngle(float a) { angle = a; }
    engine::GameObject* Target() const { return _target.Get(); }

    static void Bind(WindowBindings& b, TutorialArrowCtrl* self);

protected:
    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> _target;
};

class CompanyLogoWindowCtrl : public ClosableWindowCtrl {
public:
    static inline CompanyLogoWindowCtrl* instance = nullptr;
    static void Bind(WindowBindings&, CompanyLogoWindowCtrl*) {}

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

class EditWindowCtrl : public ClosableWindowCtrl {
public:
    static inline EditWindowCtrl* instance = nullptr;
    static void Bind(WindowBindings&, EditWindowCtrl*) {}

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

// Offers nothing yet, so its success action never runs.
class BoosterPackPurchaseWindowCtrl : public ClosableWindowCtrl {
public:
    static void Bind(WindowBindings& b, BoosterPackPurchaseWindowCtrl* self);
};

// Registers the battle's window and widget classes that templates name.
void RegisterBattleWindowClasses();
