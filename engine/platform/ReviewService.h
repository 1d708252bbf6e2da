#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

// The store's in-app review flow: a request gives a review-info token or an error code.
class ReviewService {
public:
    struct ReviewInfo {
        std::string token;
    };
    using RequestDone = std::function<void(std::optional<ReviewInfo> info, int errorCode)>;

    virtual ~ReviewService() = default;
    virtual void RequestReviewFlow(RequestDone done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) = 0;

    static ReviewService* Current() { return _current; }
    static void SetCurrent(ReviewService* service) { _current = service; }

private:
    static inline ReviewService* _current = nullptr;
};

}  // namespace engine
