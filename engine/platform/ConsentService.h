#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

// The user-consent service. A completion carries an error text when the step failed.
class ConsentService {
public:
    using Completion = std::function<void(const std::optional<std::string>& error)>;

    virtual ~ConsentService() = default;

    virtual void SetEventsOnMainThread(bool mainThread) = 0;
    virtual void RequestInfoUpdate(bool tagForUnderAgeOfConsent, Completion done) = 0;
    virtual void LoadAndShowFormIfRequired(Completion done) = 0;
    virtual bool CanRequestAds() const = 0;
    // Whether the player agreed to personalised ads.
    virtual bool HasPersonalisedConsent() const = 0;

    static ConsentService* Current() { return _current; }
    static void SetCurrent(ConsentService* service) { _current = service; }

private:
    static inline ConsentService* _current = nullptr;
};

}  // namespace engine
