#pragma once

#include <map>
#include <string>
#include <string_view>

#include "data/Enums.h"

// Build switches, fixed when the program is built and never changed while it runs.
// Accounts and server addresses are not part of the build: they come from the environment or from an
// uncommitted settings file named by MUDFRONT_SETTINGS_FILE (KEY=value lines), the environment winning.
// Unset, they are empty and the features that need them do nothing. They are never logged.
class __Config {
private:
    static std::string _Setting(const char* key);

public:
#ifdef MUDFRONT_DEVELOPMENT_BUILD
    // `cmake -DMUDFRONT_DEVELOPMENT=ON`: the developers' build (test ads, console, quick game).
    static constexpr Data::ENVIRONMENT env = Data::ENVIRONMENT::DEVELOPMENT;
#else
    static constexpr Data::ENVIRONMENT env = Data::ENVIRONMENT::PRODUCTION;
#endif
    static constexpr bool usesLocalStore2 = true;
    static constexpr bool noEnemyMode = false;
    static constexpr bool newAISystem = true;
    static constexpr bool localizationEnabled = false;

    static constexpr float slowness = 1.0f;
    static constexpr float speedMultiplier = 1.25f;
    static constexpr float rewardsMultiplier = 0.8f;
    static constexpr float unitLevelUpgradeMultiplier = 1.8f;
    static constexpr float dailyRewardCycleMultiplier = 1.0f;

    static constexpr std::string_view patchName = "2026-12-27 first playable";

    static constexpr int localMultiplayerPort = 9999;
    static constexpr bool bossesEnabledOnCampaign = true;
    static constexpr bool inHouseServerEnabled = false;
    static constexpr int MAX_ATLAS_SIZE = 1024;
    static constexpr int secondsRegardingDayForTest = 20;

    // Settings keys: MUDFRONT_STORE_LINK, MUDFRONT_TEST_GPG_UID, MUDFRONT_TEST_DEVICE_ID,
    // MUDFRONT_API_PATH, MUDFRONT_MEDIA_PATH, MUDFRONT_SOCKET_PATH.
    static inline const std::string storeLink = _Setting("MUDFRONT_STORE_LINK");
    static inline const std::string TEST_GPG_UID = _Setting("MUDFRONT_TEST_GPG_UID");
    static inline const std::string TEST_DEVICE_ID = _Setting("MUDFRONT_TEST_DEVICE_ID");
    static inline const std::string apiPath = _Setting("MUDFRONT_API_PATH");
    // Outside pages the settings, follow and share windows open.
    static inline const std::string privacyPolicyLink = _Setting("MUDFRONT_PRIVACY_POLICY_LINK");
    static inline const std::string facebookLink = _Setting("MUDFRONT_FACEBOOK_LINK");
    static inline const std::string youtubeLink = _Setting("MUDFRONT_YOUTUBE_LINK");
    static inline const std::string instagramLink = _Setting("MUDFRONT_INSTAGRAM_LINK");
    static inline const std::string gameWebLink = _Setting("MUDFRONT_GAME_WEB_LINK");
    static inline const std::string mediaPath = _Setting("MUDFRONT_MEDIA_PATH");
    static inline const std::string socketPath = _Setting("MUDFRONT_SOCKET_PATH");
    // The cross-promoted product's store page and its images (links separated by ","), keys
    // MUDFRONT_PROMO_APP_LINK and MUDFRONT_PROMO_IMAGES; unset, nothing is preloaded.
    static inline const std::string promoAppLink = _Setting("MUDFRONT_PROMO_APP_LINK");
    static inline const std::string promoAppImages = _Setting("MUDFRONT_PROMO_IMAGES");

    // Platform services: MUDFRONT_AD_SDK_KEY, MUDFRONT_AD_INTERSTITIAL_ID, MUDFRONT_AD_REWARDED_ID,
    // MUDFRONT_AD_BANNER_ID, MUDFRONT_REMOTE_CONFIG_URL, MUDFRONT_FEEDBACK_WEBHOOK,
    // MUDFRONT_FEEDBACK_TOKEN.
    static inline const std::string adSdkKey = _Setting("MUDFRONT_AD_SDK_KEY");
    static inline const std::string adInterstitialId = _Setting("MUDFRONT_AD_INTERSTITIAL_ID");
    static inline const std::string adRewardedId = _Setting("MUDFRONT_AD_REWARDED_ID");
    static inline const std::string adBannerId = _Setting("MUDFRONT_AD_BANNER_ID");
    static inline const std::string remoteConfigUrl = _Setting("MUDFRONT_REMOTE_CONFIG_URL");
    static inline const std::string feedbackWebhook = _Setting("MUDFRONT_FEEDBACK_WEBHOOK");
    static inline const std::string feedbackToken = _Setting("MUDFRONT_FEEDBACK_TOKEN");

    static bool IsDevelopment() {
        return env == Data::ENVIRONMENT::DEVELOPMENT;
    }

    // KEY=value lines; blank lines and lines starting with '#' are skipped, white space around key
    // and value is dropped, a later key wins. Lines without '=' are ignored.
    static std::map<std::string, std::string> _ParseSettings(std::string_view text);
};
