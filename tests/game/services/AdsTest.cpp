/*
 * Drives the ad controllers, the reward offers, the banner and the consent gate against a local ad
 * provider, with a placeholder window standing for the ad on screen. A request goes from
 * AdController or an offer through mediation to the provider, and closing the placeholder with
 * true or false reports whether the ad was watched to the end. Development builds show test ads
 * instead, so several expectations depend on the build. Time passes in fixed small frames, which
 * makes intervals and retry delays exact to a frame or two. The provider and a consent service
 * must be registered before the components that use them run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/ConsentService.h"
#include "engine/storage/Prefs.h"
#include "game/progress/StoreFixture.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"
#include "services/AdController.h"
#include "services/AdPlaceholder.h"
#include "services/ConsentInitializer.h"
#include "services/LocalAdProvider.h"
#include "services/MediationController.h"
#include "services/RewardedOffers.h"
#include "services/ServiceWindows.h"
#include "services/SessionBanner.h"
#include "ui/WindowController.h"

namespace {

// Seconds per frame, so twenty frames make one second of game time.
constexpr float kTick = 0.05f;

// The ad services on one object, with the local provider attached; the placeholder window is
// a plain object unless `withWindow` is false (then every load fails).
class AdsTest : public storetest::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The flag is static, so a value left by an earlier test would otherwise carry over.
        menubanner::OpenCheck = true;
        AdPlaceholder::Reset();
        // Registered here because Start creates the controllers later and they find the provider
        // through this pointer.
        engine::AdMediation::SetCurrent(&provider);
        store = std::make_unique<LocalStore2>();
    }
    void TearDown() override {
        store.reset();
        // The provider is a member of the fixture, so the global pointer must be cleared before
        // the fixture is destroyed.
        engine::AdMediation::SetCurrent(nullptr);
        AdPlaceholder::Reset();
        StoreTest::TearDown();
    }

    void Start(bool withWindow = true) {
        // The window template has to exist before the first load, otherwise that load fails and
        // the ad arrives after a retry delay.
        if (withWindow) RegisterAdWindow();
        auto* object = engine::GameObject::Create("Ads");
        mediation = object->AddComponent<MediationController>();
        ads = object->AddComponent<AdController>();
        // Three frames let the new components start and the first loads finish, which takes the
        // clock to about 0.15 s.
        Step(3, kTick);
    }

    // A window manager and the ad window without its art (the window class alone).
    void RegisterAdWindow() {
        auto* ui = engine::GameObject::Create("UI");
        windows = ui->AddComponent<WindowController>();
        windows->Overlay = engine::GameObject::Create("Overlay", ui);
        windows->PopupOverlay = engine::GameObject::Create("PopupOverlay", ui);
        windows->Init();
        // The factory builds the window object each time the template is asked for, so a closed
        // window can be opened again.
        engine::Templates::Register(AdPlaceholder::kTemplateName, [] {
            auto* o = engine::GameObject::Create("AdWindow");
            o->AddComponent<AdWindowCtrl>();
            return o;
        });
    }

    // Runs `seconds` of game time in small frames.
    void Run(double seconds) { Step(static_cast<int>(seconds / kTick + 0.5), kTick); }

    static constexpr const char* kRewardedUnit = "0000000000000002";
    std::unique_ptr<LocalStore2> store;
    LocalAdProvider provider{kRewardedUnit};
    // These components belong to their game objects. The pointers are null until Start or
    // RegisterAdWindow sets them, and have to be set again after ResetEngine.
    MediationController* mediation = nullptr;
    AdController* ads = nullptr;
    WindowController* windows = nullptr;
};

TEST_F(AdsTest, BetweenScreenInterstitialNeedsWinsAndInterval) {
    // The three cases bracket both limits: 49 wins show nothing, 50 wins show the first ad, and
    // the second follows after 7.2 s but not after 7.0 s.
    struct Case {
        int wins;
        double gap;
        int shown;
    };
    // Two requests `gap` seconds apart after a first one 10 s into the run. The ad shown is the
    // placeholder window either way: a test ad in development builds, the local provider's ad
    // otherwise.
    for (const Case& c : {Case{49, 10.0, 0}, Case{50, 7.0, 1}, Case{50, 7.2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.wins << " wins, " << c.gap << " s");
        ResetEngine();
        AdPlaceholder::Reset();
        // Assigning in place clears the state of the previous case and keeps the address that was
        // registered as the current provider.
        provider = LocalAdProvider(kRewardedUnit);
        Utils::SetWins(Data::LocationType::LOCATION_1, c.wins);
        Start();
        int shown = 0;
        auto request = [&] {
            ads->ShowNonRewardAd();
            if (AdPlaceholder::IsOpen()) ++shown;
            // Closed after each request, so that an open window at the next check can come from
            // the next request alone.
            AdPlaceholder::Close(false);
        };
        // Start has already used a few frames. Subtracting the current time puts the first request
        // at 10 s in every case.
        Run(10.0 - engine::Time::time);
        request();
        Run(c.gap);
        request();
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(AdsTest, OnlyRealRewardedAdsPostponeTheNextInterstitial) {
    Utils::SetWins(Data::LocationType::LOCATION_1, 60);
    Start();
    Run(20.0);
    ads->ShowRewardAd([] {});
    AdPlaceholder::Close(true);
    // Three seconds is well inside the interval of about 7 s that the test above brackets, so a
    // real rewarded ad must still hold back the interstitial.
    Run(3.0);
    const double stamp = ads->LastNonRewardedAdShowedTime();
    ads->ShowNonRewardAd();
    // A test ad (development builds) stamps nothing, so the interstitial follows at once.
    EXPECT_EQ(AdPlaceholder::IsOpen(), __Config::IsDevelopment());
    if (!__Config::IsDevelopment()) {
        // A refused request must leave the stamp as it was, or repeated requests would push the
        // next ad further and further away.
        EXPECT_EQ(ads->LastNonRewardedAdShowedTime(), stamp);
    }
}

TEST_F(AdsTest, DirectInterstitialAlwaysGoesToTheMediationService) {
    Start();
    int displayed = 0;
    // Wraps the handler that is already installed. The capture copies it before the assignment
    // replaces it, so forwarding reaches the old handler and mediation still learns of each event.
    provider.onAdEvent = [&, forward = provider.onAdEvent](engine::AdEvent event, const std::string& unit) {
        if (event == engine::AdEvent::Displayed && unit == mediation->interstitialId) ++displayed;
        forward(event, unit);
    };
    // Asked right after the start and without setting any wins, so neither the win limit nor the
    // interval is met here.
    ads->ShowInterstial();
    EXPECT_EQ(displayed, 1);
}

TEST_F(AdsTest, FailedLoadsBackOffExponentiallyAndALoadResets) {
    std::vector<double> requests;
    engine::LogCapture capture;
    auto handle =
        engine::Log::MessageReceived().Add([&](const std::string& text, const std::string&, engine::LogType) {
            // Each request writes this exact log line, so the frame time at which it appears is
            // the time of the request.
            if (text == "RequestInterstitial") requests.push_back(engine::Time::time);
        });
    // Without the window every load fails, which keeps the retries going.
    Start(false);
    // The delays add up to 190 s and one more second is slack. The first request at the start and
    // one after each of the seven delays make eight.
    Run(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    // The handler refers to a local vector and must be gone before the test returns.
    engine::Log::MessageReceived().Remove(handle);
    ASSERT_EQ(requests.size(), 8u);
    // The delay doubles from 2 s and stays at 64 s from the sixth failure on.
    const std::vector<double> expected{2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(requests[i + 1] - requests[i], expected[i], 2 * kTick) << "after failure " << i + 1;
    // The eighth request has failed too. The counter goes on rising although the delay has reached
    // its cap.
    EXPECT_EQ(mediation->retryAttemptInterstitial, 8);

    // Once the window exists the next load succeeds and the count starts again.
    RegisterAdWindow();
    // Longer than the longest delay of 64 s, so the retry already pending falls into this run
    // wherever it stands.
    Run(65.0);
    EXPECT_EQ(mediation->retryAttemptInterstitial, 0);
    EXPECT_TRUE(provider.IsReady(mediation->interstitialId));
}

TEST_F(AdsTest, RewardIsGrantedOnceAndOnlyWhenWatchedToTheEnd) {
    Start();
    ASSERT_TRUE(provider.IsReady(mediation->rewardedVideoId));
    int rewards = 0;
    // Showing the ad must not pay by itself. The count stays 0 until the window reports that the
    // ad was watched.
    ads->ShowRewardAd([&] { ++rewards; });
    ASSERT_TRUE(AdPlaceholder::IsOpen());
    EXPECT_EQ(rewards, 0);
    // Closed early: no reward now. A real ad's callback stays for a later ad; a test ad keeps
    // nothing.
    AdPlaceholder::Close(false);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(mediation->HasPendingReward(), !__Config::IsDevelopment());
    Run(1.5);  // reloaded after the close
    // A test ad kept no callback and needs a new one. The real path shows an ad without passing
    // any, so the reward can come from the kept callback alone.
    if (__Config::IsDevelopment()) {
        ads->ShowRewardAd([&] { ++rewards; });
    } else {
        mediation->ShowRewardedTest();
    }
    AdPlaceholder::Close(true);
    EXPECT_EQ(rewards, 1);
    // Nothing is open at this point, so a second close must not pay again. The ad after it is
    // watched to the end but has no callback waiting, and the count stays 1.
    AdPlaceholder::Close(true);
    Run(1.5);
    mediation->ShowRewardedTest();
    AdPlaceholder::Close(true);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsTest, OnlyTheLastRewardCallbackIsKeptWhileNoAdIsReady) {
    // Starting without the window leaves no ad ready, so neither request below can be shown.
    Start(false);
    int first = 0, second = 0;
    ads->ShowRewardAd([&] { ++first; });
    ads->ShowRewardAd([&] { ++second; });
    RegisterAdWindow();
    // The run exceeds the 64 s cap of the retry delay, so a load has succeeded by its end.
    Run(70.0);
    mediation->ShowRewardedTest();
    AdPlaceholder::Close(true);
    EXPECT_EQ(first, 0);
    // A test ad that could not open keeps no callback for later.
    EXPECT_EQ(second, __Config::IsDevelopment() ? 0 : 1);
}

TEST_F(AdsTest, RewardOfADestroyedWindowIsDropped) {
    Start();
    auto* window = engine::GameObject::Create("ResultWindow");
    auto* offer = window->AddComponent<NotEnoughCoinsStore>();
    const int coins = Utils::GetCoinCount();
    offer->OnClickWatchButton(false);
    engine::Destroy(window);
    // One frame lets the destruction take effect before the ad closes, so the reward arrives when
    // its window no longer exists.
    Step(1, kTick);
    AdPlaceholder::Close(true);
    EXPECT_EQ(Utils::GetCoinCount(), coins);
    // The callback counts as used even though it paid nothing, so it cannot fire on a later ad.
    EXPECT_FALSE(mediation->HasPendingReward());
}

TEST_F(AdsTest, CoinOfferAddsFifteenCoinsOnReward) {
    Start();
    auto* offer = engine::GameObject::Create("ResultWindow")->AddComponent<NotEnoughCoinsStore>();
    // The balance is read first and compared by difference, so the starting coins of the store do
    // not matter.
    const int coins = Utils::GetCoinCount();
    offer->OnClickWatchButton(false);
    AdPlaceholder::Close(true);
    EXPECT_EQ(Utils::GetCoinCount(), coins + 15);
}

TEST_F(AdsTest, BannerFollowsFirstOpenAndSessions) {
    Start();
    // On the first start the banner sits at the bottom and stays hidden, and FirstOpen is written
    // for the next start to read.
    EXPECT_EQ(provider.Banner().position, engine::BannerPosition::BottomCenter);
    EXPECT_FALSE(provider.Banner().visible);
    EXPECT_EQ(engine::Prefs::GetInt("FirstOpen"), 1);

    // The next start: top and shown; the session counted once per component.
    ResetEngine();
    // A new provider forgets the old banner, so the position and visibility checked below come
    // from this second start. The preferences survive the reset.
    provider = LocalAdProvider(kRewardedUnit);
    Start();
    EXPECT_EQ(provider.Banner().position, engine::BannerPosition::TopCenter);
    EXPECT_TRUE(provider.Banner().visible);
    EXPECT_TRUE(provider.Banner().autoRefresh);

    engine::GameObject::Create("session")->AddComponent<session>();
    auto* menuObject = engine::GameObject::Create("menu");
    menuObject->AddComponent<menubanner>();
    Step(1, kTick);
    EXPECT_EQ(engine::Prefs::GetInt("session"), 2);
    EXPECT_EQ(provider.Banner().position, engine::BannerPosition::TopCenter);
    EXPECT_TRUE(provider.Banner().visible);
    EXPECT_FALSE(provider.Banner().autoRefresh);
    // Switching the menu off and on enables its component again, which must not count another
    // session: the value stays 2.
    menuObject->SetActive(false);
    menuObject->SetActive(true);
    EXPECT_EQ(engine::Prefs::GetInt("session"), 2);
}

// A consent service whose steps end at once with the given errors.
class ScriptedConsent : public engine::ConsentService {
public:
    // No value means that the step succeeded, and a text is passed on as its error.
    std::optional<std::string> infoError, formError;
    bool canRequest = true, personalised = true;
    void SetEventsOnMainThread(bool) override {}
    // The completion runs inside the call, so the whole consent sequence can finish within a
    // single frame.
    void RequestInfoUpdate(bool, Completion done) override { done(infoError); }
    void LoadAndShowFormIfRequired(Completion done) override { done(formError); }
    bool CanRequestAds() const override { return canRequest; }
    bool HasPersonalisedConsent() const override { return personalised; }
};

TEST_F(AdsTest, ConsentErrorMeansNoPersonalisedAdsAndNeverBlocks) {
    struct Case {
        std::optional<std::string> info, form;
        bool canRequest;
        bool active, personalised;
    };
    // An error in either step still activates the objects but turns personalised ads off. Without
    // an error, activation depends on whether ads may be requested, as the last case shows.
    const std::vector<Case> cases{
        {std::string("offline"), std::nullopt, true, true, false},
        {std::nullopt, std::string("form failed"), true, true, false},
        {std::nullopt, std::nullopt, true, true, true},
        {std::nullopt, std::nullopt, false, false, true},
    };
    for (const Case& c : cases) {
        ResetEngine();
        ScriptedConsent consent;
        consent.infoError = c.info;
        consent.formError = c.form;
        consent.canRequest = c.canRequest;
        engine::ConsentService::SetCurrent(&consent);
        // Starts from the opposite of the expected result, so an initializer that never reports
        // the consent fails the check.
        provider.SetHasUserConsent(!c.personalised);
        auto* gated = engine::GameObject::Create("gated");
        gated->SetActive(false);
        auto* initializer = engine::GameObject::Create("consent")->AddComponent<ConsentInitializer>();
        // Added before the first frame, because the initializer starts its work when the frame
        // runs.
        initializer->gameObjects.push_back(gated);
        Step(1, kTick);
        EXPECT_EQ(gated->ActiveSelf(), c.active);
        EXPECT_EQ(provider.IsPersonalised(), c.personalised);
        // The consent service is local to this pass of the loop and has to be unregistered before
        // it is destroyed.
        engine::ConsentService::SetCurrent(nullptr);
    }
}

TEST_F(AdsTest, StoredConsentAnswerIsKeptInThePreferences) {
    PrefsConsentService consent;
    engine::ConsentService::SetCurrent(&consent);
    int formsOpened = 0;
    ConsentWindowCtrl* form = nullptr;
    // The factory counts how often the form is built and keeps its controller, so that the test
    // can press the buttons.
    engine::Templates::Register(PrefsConsentService::kFormTemplate, [&]() {
        ++formsOpened;
        auto* o = engine::GameObject::Create("ConsentWindow");
        form = o->AddComponent<ConsentWindowCtrl>();
        return o;
    });
    // Needed once per start, since resetting the engine removes the window manager together with
    // its overlays.
    auto openWindows = [this] {
        auto* ui = engine::GameObject::Create("UI");
        windows = ui->AddComponent<WindowController>();
        windows->Overlay = engine::GameObject::Create("Overlay", ui);
        windows->PopupOverlay = engine::GameObject::Create("PopupOverlay", ui);
    };
    openWindows();
    auto* gated = engine::GameObject::Create("gated");
    gated->SetActive(false);
    engine::GameObject::Create("consent")->AddComponent<ConsentInitializer>()->gameObjects.push_back(gated);
    Step(2, kTick);
    EXPECT_EQ(formsOpened, 1);
    // While the form waits for an answer the gated object must stay inactive.
    EXPECT_FALSE(gated->ActiveSelf());
    ASSERT_NE(form, nullptr);
    form->OnClickDeclineButton();
    form->OnClickAcceptButton();  // the form answers once
    // Declining opens the gate as well and costs only the personalisation. The stored 2 is that
    // answer, and the accept pressed after it changes nothing.
    EXPECT_TRUE(gated->ActiveSelf());
    EXPECT_FALSE(provider.IsPersonalised());
    EXPECT_EQ(engine::Prefs::GetInt(PrefsConsentService::kKey), 2);

    // The next start asks nothing.
    ResetEngine();
    openWindows();
    gated = engine::GameObject::Create("gated");
    gated->SetActive(false);
    engine::GameObject::Create("consent")->AddComponent<ConsentInitializer>()->gameObjects.push_back(gated);
    Step(2, kTick);
    EXPECT_EQ(formsOpened, 1);
    EXPECT_TRUE(gated->ActiveSelf());
    engine::ConsentService::SetCurrent(nullptr);
}

}  // namespace
