#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/platform/ReviewService.h"

// Offers the store's review flow. On the desktop the flow is the store link of the settings,
// opened with the desktop's opener; without a link it does nothing.
class InAppReviewController : public engine::Component {
public:
    static inline InAppReviewController* instance = nullptr;

    void ShowRequestReview();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::ReviewService* _reviewManager = nullptr;
    std::optional<engine::ReviewService::ReviewInfo> _playReviewInfo;
};

// The desktop's review service: launching opens the store link, when one is set.
class StoreLinkReviewService : public engine::ReviewService {
public:
    void RequestReviewFlow(RequestDone done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) override;
};
