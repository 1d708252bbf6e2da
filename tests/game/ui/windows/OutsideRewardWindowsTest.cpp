/*
 * Checks the windows that pay coins for something done outside the game: rating, sharing,
 * following and opening another game. Each test takes the coin count before it starts, performs
 * the action more than once and expects the reward a single time per action. Links go to a
 * recording opener, so no browser is started. SavedCoins then rebuilds the store from disk to
 * prove that the coins were saved as well as shown. Windows may destroy themselves on closing, so
 * each raw pointer is paired with a Ref that tells whether it still lives.
 */
#include "engine/platform/Clipboard.h"
#include "engine/platform/LinkOpener.h"
#include "engine/storage/Prefs.h"
#include "game/ui/windows/WindowsFixture.h"
#include "ui/windows/OtherGamesWindowCtrl.h"
#include "ui/windows/RateAppWindowCtrl.h"

namespace {

using battletest::Edit;
using windowstest::WindowsTest;

// A window that finished closing destroys itself; only a live one can be asked.
template <class T>
bool ClosingOrGone(const engine::Ref<engine::Component>& alive, T* window) {
    // The Ref has to be tested first: once it is empty the raw pointer dangles, and the short
    // circuit keeps isClosing from being read through it.
    return !alive || window->isClosing;
}

// Keeps the addresses in the order they were requested and reports success, so the calling code
// goes on as if the link had opened.
struct RecordingOpener : engine::LinkOpener {
    std::vector<std::string> urls;
    bool Open(const std::string& url) override {
        urls.push_back(url);
        return true;
    }
};

class OutsideRewardWindowsTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        InitReturningPlayer();
        // The opener is a member of this fixture, so TearDown has to take it out again before the
        // fixture is destroyed, or the global pointer would outlive it.
        engine::LinkOpener::SetCurrent(&opener);
    }
    void TearDown() override {
        engine::LinkOpener::SetCurrent(nullptr);
        WindowsTest::TearDown();
    }
    // The coins and the flags as a restarted game would read them.
    int SavedCoins() {
        // The order is store, prefs, then a new store on the same folder. The fixture's store is
        // replaced, so later reads through it, such as the ratedApp check, also see the saved
        // state.
        store.reset();
        engine::Prefs::Close();
        engine::Prefs::Open(folder.Path());
        store = std::make_unique<LocalStore2>();
        return Utils::GetCoinCount();
    }
    RecordingOpener opener;
};

TEST_F(OutsideRewardWindowsTest, TheRateRewardIsGrantedOnce) {
    // The fallback of -1 makes a missing config item fail the next assertion instead of passing as
    // a reward of zero.
    const int reward = ReadConfigReward("RATE_APP_REWARD", -1);
    ASSERT_GT(reward, 0);
    EXPECT_EQ(ReadConfigReward("NO_SUCH_REWARD", 7), 7);  // a missing item keeps the previous value
    const int coins = Utils::GetCoinCount();
    ui->ShowRateAppWindow();
    auto* w = Open<RateAppWindowCtrl>();
    engine::Ref<engine::Component> alive(w);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(TextOf(w, "Panel/Reward/RewardCountText"), std::to_string(reward));

    Tap(Part(w, "Panel/LowRateButton"));  // four stars, no review prompt
    // The lit stars are indices 0 to 3, which makes four; one with a higher index must be dark.
    for (int i = 0; i < RateAppWindowCtrl::kStars; ++i)
        EXPECT_EQ(w->RateStars[i]->ActiveSelf(), i <= 3) << i;
    EXPECT_TRUE(opener.urls.empty());
    EXPECT_EQ(Utils::GetCoinCount(), coins + reward);
    // Saved with the flag at once, before the window closes a second later.
    EXPECT_TRUE(store->storeData.ratedApp);
    Tap(Part(w, "Panel/HighRateButton"));  // a second tap in that second does nothing
    EXPECT_EQ(Utils::GetCoinCount(), coins + reward);
    EXPECT_FALSE(w->isClosing);
    // Enough frames to get past the delay before closing. The window may be destroyed by then, so
    // it is asked through ClosingOrGone.
    Step(70);
    EXPECT_TRUE(ClosingOrGone(alive, w));
    EXPECT_EQ(SavedCoins(), coins + reward);
    EXPECT_TRUE(store->storeData.ratedApp);

    // Opened again (the menu hides its button, other ways in remain): no second reward.
    ui->ShowRateAppWindow();
    w = Open<RateAppWindowCtrl>();
    // Rebound to the new window; the old Ref would still speak for the first one.
    alive = engine::Ref<engine::Component>(w);
    ASSERT_NE(w, nullptr);
    Tap(Part(w, "Panel/RateButton"));
    EXPECT_EQ(Utils::GetCoinCount(), coins + reward);
}

TEST_F(OutsideRewardWindowsTest, ShareCopiesTheTextAndPaysOnce) {
    const int reward = ReadConfigReward("SHARE_APP_REWARD", -1);
    const int coins = Utils::GetCoinCount();
    // The starting coins are read once before the loop, so both rounds expect the same total: the
    // first pays the reward and the second adds nothing.
    for (int round = 0; round < 2; ++round) {
        ui->ShowShareAppWindow();
        auto* w = Open<ShareAppWindowCtrl>();
        engine::Ref<engine::Component> alive(w);
        ASSERT_NE(w, nullptr);
        // Clipboard and messages are emptied in each round, or the second could pass on what the
        // first left behind.
        engine::Clipboard::Current().SetText("");
        ui->messages.clear();
        Tap(Part(w, "Panel/ShareButton"));
        Step(2);
        // rfind with position 0 matches at the start only, so this is a prefix test: the copied
        // text must begin with kText and may go on after it.
        EXPECT_EQ(engine::Clipboard::Current().GetText().rfind(ShareAppWindowCtrl::kText, 0), 0u);
        ASSERT_FALSE(ui->messages.empty());
        EXPECT_EQ(ui->messages.front().first, ShareAppWindowCtrl::kCopiedText);  // told where it went
        EXPECT_TRUE(ClosingOrGone(alive, w));
        EXPECT_EQ(Utils::GetCoinCount(), coins + reward) << round;
    }
    EXPECT_TRUE(Utils::GetDataBool("shared_app", false));
    EXPECT_EQ(SavedCoins(), coins + reward);
}

TEST_F(OutsideRewardWindowsTest, FollowingAllThreeClosesTheWindowForGood) {
    const int coins = Utils::GetCoinCount();
    ui->ShowSocialMediaWindow();
    auto* w = Open<SocialMediaWindowCtrl>();
    engine::Ref<engine::Component> alive(w);
    ASSERT_NE(w, nullptr);
    Tap(Part(w, "Panel/Buttons/YoutubeButton"));
    EXPECT_FALSE(w->YoutubeButton->ActiveSelf());
    EXPECT_FALSE(w->isClosing);
    // The button is hidden by now, so the handler is called directly to show that it checks for
    // itself whether the reward was paid.
    w->OnClickYoutubeButton();  // followed already: no second reward
    EXPECT_EQ(Utils::GetCoinCount(), coins + SocialMediaWindowCtrl::kReward);
    Tap(Part(w, "Panel/Buttons/FacebookButton"));
    Tap(Part(w, "Panel/Buttons/InstagramButton"));
    // The window stays open after the first follow and closes by itself once the third is done.
    EXPECT_TRUE(ClosingOrGone(alive, w));
    EXPECT_EQ(Utils::GetCoinCount(), coins + 3 * SocialMediaWindowCtrl::kReward);
    EXPECT_EQ(SavedCoins(), coins + 3 * SocialMediaWindowCtrl::kReward);

    ui->ShowSocialMediaWindow();
    EXPECT_EQ(Open<SocialMediaWindowCtrl>(), nullptr);  // closed again at once
}

TEST_F(OutsideRewardWindowsTest, OtherGamesPaysOnceUnderItsListIdAndSkipsMissingPictures) {
    // Edit gives a reference to the record the windows will read, so the changes must be made
    // before the window for 7201 opens. The thumb holds two names separated by a comma, and
    // neither exists.
    Data::OtherGamesItemData& game = Edit(items->GetOtherGameItem(7201));
    game.googlePlayLink = "https://example.org/harbour";
    game.thumb = "no_such_picture,also_missing";
    const int reward = ReadConfigReward("OTHER_GAMES_OPEN_REWARD", -1);
    const int coins = Utils::GetCoinCount();

    ui->ShowOtherGamesWindow(4242);  // no record: empty texts, no picture, play does nothing
    auto* w = Open<OtherGamesWindowCtrl>();
    engine::Ref<engine::Component> alive(w);
    ASSERT_NE(w, nullptr);
    Step(5);
    EXPECT_EQ(TextOf(w, "Panel/OtherGamesWindowItem/DescriptionText"), "");
    // Without a record the picture's whole object is switched off; with a record whose pictures
    // are missing, as below, the view component is disabled instead.
    EXPECT_FALSE(w->OtherGamesWindowItem->Thumb->GetGameObject()->ActiveSelf());
    Tap(Part(w, "Panel/OtherGamesWindowItem/PlayNowButton"));
    EXPECT_TRUE(opener.urls.empty());
    EXPECT_FALSE(w->isClosing);
    w->Close();

    for (int round = 0; round < 2; ++round) {
        ui->ShowOtherGamesWindow(7201);
        w = Open<OtherGamesWindowCtrl>();
        alive = engine::Ref<engine::Component>(w);
        ASSERT_NE(w, nullptr);
        // A few frames pass before the texts and the picture are checked.
        Step(5);
        EXPECT_NE(TextOf(w, "Panel/OtherGamesWindowItem/DescriptionText"), "");
        EXPECT_EQ(TextOf(w, "Panel/OtherGamesWindowItem/Reward/RewardText"), std::to_string(reward));
        // Neither picture exists: the view is hidden rather than drawn blank.
        EXPECT_FALSE(w->OtherGamesWindowItem->Thumb->IsEnabled());
        Tap(Part(w, "Panel/OtherGamesWindowItem/PlayNowButton"));
        EXPECT_TRUE(ClosingOrGone(alive, w));
    }
    // The link opens in both rounds even though the reward is paid in the first alone.
    EXPECT_EQ(opener.urls, (std::vector<std::string>{game.googlePlayLink, game.googlePlayLink}));
    // The flag's key ends in the list id, so each game is remembered as clicked separately.
    EXPECT_TRUE(Utils::GetDataBool("other_games_clicked_7201", false));
    EXPECT_EQ(SavedCoins(), coins + reward);
}

}  // namespace
