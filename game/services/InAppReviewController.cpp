/*
 * The controller runs a review in two steps, a request that yields a ReviewInfo and a launch that
 * uses it. StoreLinkReviewService completes both within the call, with the store link as the
 * token.
 */
#include "services/InAppReviewController.h"

#include <utility>

#include "data/Config.h"
#include "engine/platform/LinkOpener.h"

void InAppReviewController::Awake() {
    instance = this;
}

void InAppReviewController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void InAppReviewController::ShowRequestReview() {
    _reviewManager = engine::ReviewService::Current();
    if (_reviewManager == nullptr) return;
    engine::Ref<InAppReviewController> self(this);
    _reviewManager->RequestReviewFlow([self](std::optional<engine::ReviewService::ReviewInfo> info, int) {
        if (!self || !info) return;
        // The launch takes this member by reference, so it is kept until the launch reports that
        // it is done.
        self->_playReviewInfo = std::move(info);
        self->_reviewManager->LaunchReviewFlow(*self->_playReviewInfo, [self] {
            if (self) self->_playReviewInfo.reset();
        });
    });
}

void StoreLinkReviewService::RequestReviewFlow(RequestDone done) {
    if (__Config::storeLink.empty()) {
        done(std::nullopt, 1);
        return;
    }
    done(ReviewInfo{__Config::storeLink}, 0);
}

void StoreLinkReviewService::LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) {
    // The link is opened before done runs, because the controller's done resets the ReviewInfo
    // that info refers to.
    if (engine::LinkOpener* opener = engine::LinkOpener::Current()) opener->Open(info.token);
    if (done) done();
}
