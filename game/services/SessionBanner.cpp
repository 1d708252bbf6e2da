/*
 * Raises a stored session counter and places the menu's ad banner by it: enabling the menu puts a
 * new banner at the top, and disabling it creates one at the bottom. Without a MediationController
 * instance the banner calls are skipped.
 */
#include "services/SessionBanner.h"

#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "services/MediationController.h"

void session::Awake() {
    engine::Prefs::SetInt("session", engine::Prefs::GetInt("session", 0) + 1);
}

void menubanner::OnEnable() {
    if (OpenCheck) {
        OpenCheck = false;
        engine::Prefs::SetInt("session", engine::Prefs::GetInt("session", 0) + 1);
    }
    // A count of 1 or less leaves the banner alone; from 2 on the old banner is hidden and
    // destroyed before its replacement is created.
    if (engine::Prefs::GetInt("session", 0) <= 1) return;
    MediationController* ads = MediationController::instance;
    if (ads == nullptr) return;
    ads->HideBannerAd();
    ads->DestroyBannerAd();
    ads->CreateBanner(engine::BannerPosition::TopCenter);
    ads->SetBannerExtra("adaptive_banner", "false");
    ads->ShowBannerAd();
    engine::Log::Info("Banner from Session");
}

void menubanner::OnDisable() {
    MediationController* ads = MediationController::instance;
    if (ads == nullptr) return;
    ads->CreateBanner(engine::BannerPosition::BottomCenter);
    ads->SetBannerExtra("adaptive_banner", "false");
}
