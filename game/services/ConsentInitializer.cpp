/*
 * At start-up the consent state is refreshed, a form is shown if one is needed, and the outcome
 * decides whether ads are personalised and when the listed objects start to run. Start leads to
 * _OnInfoUpdated and then to _OnFormDone, each called back by the consent service.
 * PrefsConsentService answers these calls from one stored preference, and it holds the completion
 * of the form step until Answer ends it.
 */
#include "services/ConsentInitializer.h"

#include <utility>

#include "engine/core/Templates.h"
#include "engine/log/Log.h"
#include "engine/platform/AdMediation.h"
#include "engine/routine/Timers.h"
#include "engine/storage/Prefs.h"
#include "services/ServiceWindows.h"

void ConsentInitializer::Start() {
    engine::ConsentService* consent = engine::ConsentService::Current();
    if (consent == nullptr) {
        // A missing service takes the error path, which returns before _OnInfoUpdated dereferences
        // Current().
        _OnInfoUpdated(std::string("no consent service"));
        return;
    }
    consent->SetEventsOnMainThread(true);
    // The reply can come after this component is gone, so the callback tests the Ref before using
    // it.
    engine::Ref<ConsentInitializer> self(this);
    consent->RequestInfoUpdate(false, [self](const std::optional<std::string>& error) {
        if (self) self->_OnInfoUpdated(error);
    });
}

void ConsentInitializer::_OnInfoUpdated(const std::optional<std::string>& error) {
    if (error) {
        _SetPersonalised(false);
        _ActivateObjects();
        engine::Log::Error("Consent update failed: " + *error);
        return;
    }
    engine::Ref<ConsentInitializer> self(this);
    engine::ConsentService::Current()->LoadAndShowFormIfRequired(
        [self](const std::optional<std::string>& formError) {
            if (self) self->_OnFormDone(formError);
        });
}

void ConsentInitializer::_OnFormDone(const std::optional<std::string>& error) {
    engine::Log::Info("Consent form step finished");
    if (error) {
        _SetPersonalised(false);
        _ActivateObjects();
        engine::Log::Error("Consent form failed: " + *error);
        return;
    }
    const engine::ConsentService* consent = engine::ConsentService::Current();
    _SetPersonalised(consent->HasPersonalisedConsent());
    // With a stored status of 2 the objects start but ads stay unpersonalised; with 0 the objects
    // stay inactive.
    if (consent->CanRequestAds()) _ActivateObjects();
}

void ConsentInitializer::_ActivateObjects() {
    for (const auto& object : gameObjects)
        if (object) object->SetActive(true);
}

void ConsentInitializer::_SetPersonalised(bool personalised) {
    if (engine::AdMediation* ads = engine::AdMediation::Current()) ads->SetHasUserConsent(personalised);
}

void PrefsConsentService::RequestInfoUpdate(bool, Completion done) {
    // The stored answer is the whole state; it is reported on the next frame, as a service would.
    engine::Timers::Register(0.0f, [done = std::move(done)] { done(std::nullopt); });
}

void PrefsConsentService::LoadAndShowFormIfRequired(Completion done) {
    if (CanRequestAds()) {
        done(std::nullopt);
        return;
    }
    if (!ServiceWindows::CanOpen(kFormTemplate)) {
        // Nothing to ask with: the player has not consented, so nothing is personalised.
        engine::Log::Info("No consent form can open; ads are not personalised");
        done(std::nullopt);
        return;
    }
    // Kept in the member before the window opens, because Answer takes the completion from there.
    _pendingForm = std::move(done);
    auto* form = dynamic_cast<ConsentWindowCtrl*>(
        ServiceWindows::Open(kFormTemplate, std::make_shared<ClosableWindowOptions>()));
    if (form == nullptr) {
        engine::Log::Error("The consent form could not be opened; ads are not personalised");
        // Moved out and cleared before the call, so that nothing stays pending; a moved-from
        // std::function has no specified state.
        Completion pending = std::move(_pendingForm);
        _pendingForm = nullptr;
        pending(std::nullopt);
        return;
    }
    _form = form->GetGameObject();
    form->onAnswer = [this](std::optional<bool> personalised) { Answer(personalised); };
}

bool PrefsConsentService::CanRequestAds() const {
    const int status = engine::Prefs::GetInt(kKey, 0);
    return status == 1 || status == 2;
}

bool PrefsConsentService::HasPersonalisedConsent() const {
    return engine::Prefs::GetInt(kKey, 0) == 1;
}

void PrefsConsentService::Answer(std::optional<bool> personalised) {
    if (personalised) {
        // The status is written before the completion runs, because _OnFormDone reads it back
        // through HasPersonalisedConsent and CanRequestAds.
        engine::Prefs::SetInt(kKey, *personalised ? 1 : 2);
        engine::Prefs::Save();
    } else {
        engine::Log::Info("The consent form closed unanswered; ads are not personalised");
    }
    if (engine::GameObject* form = _form.Get())
        if (auto* window = form->GetComponent<ConsentWindowCtrl>(); window != nullptr && !window->isClosing)
            window->Close();
    _form.Reset();
    // The completion is taken out before it is called, so a second Answer finds none and the form
    // step ends once.
    if (Completion done = std::move(_pendingForm)) {
        _pendingForm = nullptr;
        done(std::nullopt);
    }
}
