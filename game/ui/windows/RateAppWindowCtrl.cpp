/*
 * Runs the windows that give something for an action (rating, sharing, following, watching an ad)
 * and the player-versus-player teaser. The paths to coins are alike: check a saved flag, set it,
 * then credit through RewardGrant, whose write also carries the flag, so flag and coins are stored
 * together. Say shows the text that comes back, and RefreshMainMenu lets the menu catch up with
 * the changed flags. Rating and sharing read their amounts from the configuration when opened and
 * finish in coroutines; the fuel is added in the ad controller's callback.
 */
#include "ui/windows/RateAppWindowCtrl.h"

#include "data/Config.h"
#include "data/Items.h"
#include "data/UtilsJson.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/LinkOpener.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "progress/LocalStore.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"
#include "services/AdController.h"
#include "services/AnalyticsController.h"
#include "services/InAppReviewController.h"
#include "ui/UIController.h"
#include "ui/WindowController.h"
#include "ui/windows/MainMenuWindowCtrl.h"
#include "ui/windows/RewardGrant.h"
#include "ui/windows/WindowBindings.h"
#include "ui/windows/WindowWidgets.h"

namespace {

constexpr float kCloseDelay = 1.0f;

void OpenLink(const std::string& url) {
    if (url.empty()) {
        engine::Log::Info("No link is set for this page");
        return;
    }
    if (engine::LinkOpener* opener = engine::LinkOpener::Current()) opener->Open(url);
}

// The coin beside a reward's amount.
void CoinIcon(engine::GameObject* root, const char* path) {
    if (engine::GameObject* o = root->Find(path))
        WindowWidgets::ShowSprite(o->GetComponent<engine::Image>(), RewardGrant::IconOf(148));
}

// Shows a text in the window, if it has a place for it, and as a separate message that does not
// depend on this window staying open. An empty text, which RewardGrant returns when nothing was
// credited, shows neither.
void Say(engine::Text* text, const std::string& said) {
    if (said.empty()) return;
    if (text != nullptr) text->SetText(said);
    if (UIController::instance != nullptr) UIController::instance->ShowMessageWindow(said, 2.0f);
}

// Points into the live store, so writing through it changes the player's data at once in memory;
// it reaches the disk with the next save. Null while there is no store.
StoreData* Document() {
    return LocalStore2::instance != nullptr ? &LocalStore2::instance->storeData : nullptr;
}

}  // namespace

// The two kinds of absence differ: with 50 read earlier, a missing item leaves 50, while an item
// without the value path turns it into 0.
int ReadConfigReward(const char* name, int previous) {
    if (Items::instance == nullptr) return previous;
    const std::optional<Data::ItemData> item = Items::instance->GetItemByName("GAME_CONFIGS", name);
    if (!item) return previous;
    return Utils::GetInt(item->data.get(), {"data", "C", "v"}, 0);
}

void RefreshMainMenu() {
    if (MainMenuWindowCtrl::instance != nullptr) MainMenuWindowCtrl::instance->Refresh();
}

// ---------------------------------------------------------------- rate

void RateAppWindowCtrl::Awake() {
    instance = this;
}

void RateAppWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RateAppWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    // Passing the current amount as the fallback keeps the last one read when the item cannot be
    // found.
    _rewardCount = ReadConfigReward("RATE_APP_REWARD", _rewardCount);
    if (RewardCountText != nullptr) RewardCountText->SetText(std::to_string(_rewardCount));
    for (engine::GameObject* star : RateStars)
        if (star != nullptr) star->SetActive(false);
}

void RateAppWindowCtrl::_Grant() {
    StoreData* doc = Document();
    if (doc != nullptr && doc->ratedApp) return;  // rated before: the reward was paid then
    // Has to precede Coins, whose write stores the flag too. Even a reward of 0 gets it stored,
    // because Credit saves explicitly when it credits nothing.
    if (doc != nullptr) doc->ratedApp = true;
    std::string said = RewardGrant::Coins(_rewardCount);
    Say(MessageText, said);
}

void RateAppWindowCtrl::OnClickRateButton() {
    _Grant();
    OpenLink(__Config::storeLink);
    AnalyticsController::Track("rate_button_inside_window");
    RefreshMainMenu();
    Close();
}

// starIndex counts from 0 and lights the stars up to and including it: 2 lights three. Only an
// index above 3, the fifth star, leads on to the review request, or to the store page when there
// is no review controller. The reward does not depend on the number of stars.
void RateAppWindowCtrl::OnClickRateStar(int starIndex) {
    if (_isClosing) return;
    for (int i = 0; i < kStars; ++i)
        if (RateStars[i] != nullptr) RateStars[i]->SetActive(i <= starIndex);
    if (starIndex > 3) {
        if (InAppReviewController::instance != nullptr)
            InAppReviewController::instance->ShowRequestReview();
        else
            OpenLink(__Config::storeLink);
    }
    // The flag is saved with the reward at once, so a quit in the next second cannot pay twice.
    _Grant();
    // From here on the star, low, high, later and close handlers ignore clicks, so the pending
    // close cannot be started twice or overtaken by them.
    _isClosing = true;
    StartCoroutine(_CloseLater());
}

engine::Routine RateAppWindowCtrl::_CloseLater() {
    // Leaves the chosen stars visible for a moment before the window goes.
    co_await engine::WaitForSeconds(kCloseDelay);
    AnalyticsController::Track("rate_button_inside_window");
    RefreshMainMenu();
    Close();
}

void RateAppWindowCtrl::OnClickLowRateButton() {
    // Checked here as well as in OnClickRateStar; otherwise an ignored click would still be
    // tracked below.
    if (_isClosing) return;
    // Index 3 lights four stars and stays just under the threshold for the review request.
    OnClickRateStar(3);
    AnalyticsController::Track("low_rate_button_click");
}

void RateAppWindowCtrl::OnClickHighRateButton() {
    if (_isClosing) return;
    // Index 5 is past the last star, which is harmless: the loop runs over 0 to 4, so all five
    // light up, and 5 > 3 asks for the review.
    OnClickRateStar(5);
    AnalyticsController::Track("high_rate_button_click");
}

// Leaves without a reward and, unlike OnClickClose, also refreshes the main menu and hides the
// coin panel.
void RateAppWindowCtrl::OnClickLaterButton() {
    if (_isClosing) return;
    AnalyticsController::Track("rate_windlow_later_close");
    RefreshMainMenu();
    if (WindowController::instance != nullptr) WindowController::instance->ShowCoinResourcePanel(false);
    Close();
}

void RateAppWindowCtrl::OnClickClose() {
    if (_isClosing) return;
    AnalyticsController::Track("rate_windlow_close");
    Close();
}

engine::UIBindings RateAppWindowCtrl::Bindings(RateAppWindowCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject(), "Panel/");
    b.Get("Reward/RewardCountText", self->RewardCountText).Get("MessageText", self->MessageText);
    // Searched from the window's root object and not through b, so this path has to spell out the
    // "Panel/" that b adds to its own.
    CoinIcon(self->GetGameObject(), "Panel/Reward/Icon");
    static const char* kStarPaths[kStars] = {"Stars/Star1/On", "Stars/Star2/On", "Stars/Star3/On",
                                             "Stars/Star4/On", "Stars/Star5/On"};
    for (int i = 0; i < kStars; ++i)
        b.Obj(kStarPaths[i], self->RateStars[i]);
    static const char* kStarHandlers[kStars] = {"OnClickRateStar0", "OnClickRateStar1", "OnClickRateStar2",
                                                "OnClickRateStar3", "OnClickRateStar4"};
    for (int i = 0; i < kStars; ++i)
        b.On(kStarHandlers[i], [self, i] { self->OnClickRateStar(i); });
    b.On("OnClickRateButton", [self] { self->OnClickRateButton(); })
        .On("OnClickLowRateButton", [self] { self->OnClickLowRateButton(); })
        .On("OnClickHighRateButton", [self] { self->OnClickHighRateButton(); })
        .On("OnClickLaterButton", [self] { self->OnClickLaterButton(); })
        .On("OnClickClose", [self] { self->OnClickClose(); });
    return b.Done();
}

// ---------------------------------------------------------------- share

void ShareAppWindowCtrl::Awake() {
    instance = this;
}

void ShareAppWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ShareAppWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    _rewardCount = ReadConfigReward("SHARE_APP_REWARD", _rewardCount);
    if (RewardCountText != nullptr) RewardCountText->SetText(std::to_string(_rewardCount));
}

void ShareAppWindowCtrl::OnClickShareButton() {
    RefreshMainMenu();
    AnalyticsController::Track("share_button_inside_window");
    ShareText();
}

void ShareAppWindowCtrl::ShareText() {
    // The coroutine may wait for focus over many frames, and a second click in that time must not
    // start another one.
    if (!isProcessing) StartCoroutine(_Share());
}

engine::Routine ShareAppWindowCtrl::_Share() {
    isProcessing = true;
    // The desktop's share sheet: the text goes to the clipboard and the player is told so.
    const std::string text = std::string(kText) + __Config::gameWebLink;
    if (engine::Clipboard::Current().SetText(text)) {
        Say(MessageText, kCopiedText);
    } else {
        engine::Log::Warning("Share: the clipboard could not be set");
    }
    // OnApplicationFocus keeps isFocus up to date. It starts as true, so the wait ends at once
    // unless the application has lost focus.
    co_await engine::WaitUntil([this] { return isFocus; });
    isProcessing = false;
    // Granted once: the "shared" key is saved with the coins.
    if (!Utils::GetDataBool("shared_app", false)) {
        // Written before Coins so that the key is part of the same save as the reward.
        engine::Prefs::SetInt("shared_app", 1);
        // No text widget is passed, so the window keeps its message about the copied link and the
        // reward appears in the message window alone.
        Say(nullptr, RewardGrant::Coins(_rewardCount));
    }
    RefreshMainMenu();
    Close();
}

// Reports changed user data at each close, whether or not a reward was granted, and after the base
// class has done its own closing.
void ShareAppWindowCtrl::Close() {
    ClosableWindowCtrl::Close();
    if (LocalStore::instance != nullptr) LocalStore::instance->OnChangedUserData();
}

engine::UIBindings ShareAppWindowCtrl::Bindings(ShareAppWindowCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject(), "Panel/");
    b.Get("Reward/RewardCountText", self->RewardCountText).Get("MessageText", self->MessageText);
    CoinIcon(self->GetGameObject(), "Panel/Reward/Icon");
    b.On("OnClickShareButton", [self] { self->OnClickShareButton(); }).On("OnClickClose", [self] {
        self->Close();
    });
    return b.Done();
}

// ---------------------------------------------------------------- follow

void SocialMediaWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    Refresh();
}

// Hides the networks already followed and closes the window once all three are. SetOptions calls
// this too, so a window opened with nothing left to follow closes immediately. Without a store the
// buttons stay as they are.
void SocialMediaWindowCtrl::Refresh() {
    const StoreData* doc = Document();
    if (doc == nullptr) return;
    if (FacebookButton != nullptr) FacebookButton->SetActive(!doc->facebookSubscribed);
    if (YoutubeButton != nullptr) YoutubeButton->SetActive(!doc->youtubeSubscribed);
    if (InstagramButton != nullptr) InstagramButton->SetActive(!doc->instagramSubscribed);
    if (doc->facebookSubscribed && doc->youtubeSubscribed && doc->instagramSubscribed) Close();
}

// Opens the page and tracks the event on each click, but pays kReward only while the network's
// flag is unset: three networks give 300 coins at most.
void SocialMediaWindowCtrl::_Follow(Network network) {
    StoreData* doc = Document();
    if (doc == nullptr) return;
    // A pointer into the stored data, so setting it below marks the network as followed in the
    // store itself, ahead of the write made by Coins.
    bool* flag = network == Network::FACEBOOK  ? &doc->facebookSubscribed
                 : network == Network::YOUTUBE ? &doc->youtubeSubscribed
                                               : &doc->instagramSubscribed;
    const char* event = network == Network::FACEBOOK  ? "facebook_subscribed"
                        : network == Network::YOUTUBE ? "youtube_subscribed"
                                                      : "instagram_subscribed";
    OpenLink(network == Network::FACEBOOK  ? __Config::facebookLink
             : network == Network::YOUTUBE ? __Config::youtubeLink
                                           : __Config::instagramLink);
    if (!*flag) {
        *flag = true;
        Say(MessageText, RewardGrant::Coins(kReward));
    }
    AnalyticsController::Track(event);
    RefreshMainMenu();
    // Comes last because it may close the window, as it does after the third network.
    Refresh();
}

engine::UIBindings SocialMediaWindowCtrl::Bindings(SocialMediaWindowCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject(), "Panel/");
    b.Obj("Buttons/FacebookButton", self->FacebookButton)
        .Obj("Buttons/YoutubeButton", self->YoutubeButton)
        .Obj("Buttons/InstagramButton", self->InstagramButton)
        .Get("MessageText", self->MessageText);
    b.On("OnClickFacebookButton", [self] { self->OnClickFacebookButton(); })
        .On("OnClickYoutubeButton", [self] { self->OnClickYoutubeButton(); })
        .On("OnClickInstagramButton", [self] { self->OnClickInstagramButton(); })
        .On("OnClickCloseButton", [self] { self->OnClickCloseButton(); });
    return b.Done();
}

// ---------------------------------------------------------------- fuel ad

void FuelRewardAdWindowCtrl::Awake() {
    instance = this;
}

void FuelRewardAdWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FuelRewardAdWindowCtrl::OnClickWatchButton() {
    if (AdController::instance == nullptr) return;
    engine::Ref<FuelRewardAdWindowCtrl> self = this;
    AdController::instance->ShowRewardAd(
        [self] {
            // The fuel is added before the window is looked at, so the player gets it even if the
            // window was destroyed during the ad. With 4 in the tank the new count is 4 + 6 = 10.
            Utils::SetFuelCount(Utils::GetFuelCount() + kFuel);
            if (FuelRewardAdWindowCtrl* w = self.Get()) w->Close();
        },
        GetGameObject());
}

engine::UIBindings FuelRewardAdWindowCtrl::Bindings(FuelRewardAdWindowCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject(), "Panel/");
    b.On("OnClickWatchButton", [self] { self->OnClickWatchButton(); }).On("OnClickClose", [self] {
        self->Close();
    });
    return b.Done();
}

// ---------------------------------------------------------------- player versus player

void PVPWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    // Opening the window is what counts as the click, so the mark is set however the player leaves
    // it.
    Utils::SetData("pvp_button_clicked", 1);
}

void PVPWindowCtrl::OnClickCloseButton() {
    Close();
    RefreshMainMenu();
}

engine::UIBindings PVPWindowCtrl::Bindings(PVPWindowCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject(), "Panel/");
    b.On("OnClickCloseButton", [self] { self->OnClickCloseButton(); });
    return b.Done();
}
