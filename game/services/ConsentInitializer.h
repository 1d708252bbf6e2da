#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ConsentService.h"

// Asks the consent service for the consent state at start-up and shows its form when required.
// The listed objects stay inactive until the consent step lets them run. A failed step never
// blocks the game, and it never counts as consent: ads are then not personalised.
class ConsentInitializer : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> gameObjects;

protected:
    void Start() override;

private:
    void _OnInfoUpdated(const std::optional<std::string>& error);
    void _OnFormDone(const std::optional<std::string>& error);
    void _ActivateObjects();
    static void _SetPersonalised(bool personalised);
};

// The desktop's consent service: the answer is kept in the preference "ConsentStatus" (0 not
// asked, 1 personalised ads, 2 ads without personalisation). The form is the consent window,
// opened by its template name; it reports the player's choice through Answer.
class PrefsConsentService : public engine::ConsentService {
public:
    static constexpr const char* kFormTemplate = "ConsentWindow";
    static constexpr const char* kKey = "ConsentStatus";

    void SetEventsOnMainThread(bool) override {}
    void RequestInfoUpdate(bool tagForUnderAgeOfConsent, Completion done) override;
    void LoadAndShowFormIfRequired(Completion done) override;
    bool CanRequestAds() const override;
    bool HasPersonalisedConsent() const override;

    // The form's answer (nullopt: closed unanswered, so nothing is kept and the next start asks
    // again); ends the pending form step.
    void Answer(std::optional<bool> personalised);

private:
    Completion _pendingForm;
    engine::Ref<engine::GameObject> _form;
};
