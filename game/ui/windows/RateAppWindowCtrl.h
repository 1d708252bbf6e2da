#pragma once

#include <memory>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/ui/UITemplate.h"
#include "ui/ClosableWindowCtrl.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

struct RateAppWindowOptions : ClosableWindowOptions {};
struct ShareAppWindowOptions : ClosableWindowOptions {};

// Rewards from the configuration's "GAME_CONFIGS": "data"/"C"/"v", 0 when that path is missing;
// `previous` when the item itself is missing.
int ReadConfigReward(const char* name, int previous);
// Tells the main menu that a flag it shows buttons by has changed.
void RefreshMainMenu();

// Asks for a rating, for coins once.
class RateAppWindowCtrl : public ClosableWindowCtrl {
public:
    static inline RateAppWindowCtrl* instance = nullptr;
    static constexpr int kStars = 5;

    engine::Text* RewardCountText = nullptr;
    engine::GameObject* RateStars[kStars] = {};
    engine::Text* MessageText = nullptr;
    int _rewardCount = 0;
    bool _isClosing = false;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void OnClickRateButton();
    void OnClickRateStar(int starIndex);
    void OnClickLowRateButton();
    void OnClickHighRateButton();
    void OnClickLaterButton();
    void OnClickClose();

    static engine::UIBindings Bindings(RateAppWindowCtrl* self);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Sets the rated flag and grants the reward in one write, only the first time.
    void _Grant();
    engine::Routine _CloseLater();
};

// Shares the game's link (copied to the clipboard on the desktop), for coins once.
class ShareAppWindowCtrl : public ClosableWindowCtrl {
public:
    static inline ShareAppWindowCtrl* instance = nullptr;
    static constexpr const char* kSubject = "Best Military strategy game!";
    static constexpr const char* kText =
        "Play this strategic military game for free. Get Brastor Ketha from the link below. \n\nEnjoy! \n";
    static constexpr const char* kCopiedText = "The link is copied: paste it wherever you want to share it.";

    engine::Text* RewardCountText = nullptr;
    engine::Text* MessageText = nullptr;
    int _rewardCount = 0;
    bool isFocus = true;
    bool isProcessing = false;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void OnClickShareButton();
    void ShareText();
    void Close() override;

    static engine::UIBindings Bindings(ShareAppWindowCtrl* self);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override { isFocus = focused; }

private:
    engine::Routine _Share();
};

// Follow the game on three networks, for coins once each.
class SocialMediaWindowCtrl : public ClosableWindowCtrl {
public:
    static constexpr int kReward = 100;
    enum class Network { FACEBOOK, YOUTUBE, INSTAGRAM };

    engine::GameObject* FacebookButton = nullptr;
    engine::GameObject* YoutubeButton = nullptr;
    engine::GameObject* InstagramButton = nullptr;
    engine::Text* MessageText = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void Refresh();
    void OnClickFacebookButton() { _Follow(Network::FACEBOOK); }
    void OnClickYoutubeButton() { _Follow(Network::YOUTUBE); }
    void OnClickInstagramButton() { _Follow(Network::INSTAGRAM); }
    void OnClickCloseButton() { Close(); }

    static engine::UIBindings Bindings(SocialMediaWindowCtrl* self);

private:
    void _Follow(Network network);
};

// Watch an ad for fuel.
class FuelRewardAdWindowCtrl : public ClosableWindowCtrl {
public:
    static inline FuelRewardAdWindowCtrl* instance = nullptr;
    static constexpr int kFuel = 6;

    void OnClickWatchButton();

    static engine::UIBindings Bindings(FuelRewardAdWindowCtrl* self);

protected:
    void Awake() override;
    void OnDestroy() override;
};

// A teaser of the player-versus-player mode.
class PVPWindowCtrl : public ClosableWindowCtrl {
public:
    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void OnClickCloseButton();

    static engine::UIBindings Bindings(PVPWindowCtrl* self);
};
