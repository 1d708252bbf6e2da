#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/UITemplate.h"
#include "ui/ClosableWindowCtrl.h"

namespace engine {
class GameObject;
}

struct AdWindowOptions : ClosableWindowOptions {
    // Run when the player finishes the ad (may be empty).
    std::function<void()> callback;
};

// The placeholder ad of development builds. With a callback it waits for the finish button;
// without one it closes itself after a second of game time.
class AdWindowCtrl : public ClosableWindowCtrl {
public:
    static inline AdWindowCtrl* instance = nullptr;

    engine::GameObject* FinishButton = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void Close() override;
    void OnClickFinishButton();
    void OnClickCloseButton();

    // Runs once the window has closed, however it closed.
    std::function<void()> onClosed;

    static engine::UIBindings Bindings(AdWindowCtrl* self);

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<AdWindowOptions> _options;
    bool _closedReported = false;
};

// The consent form: the player's answer goes to the consent service, once. It stays above the
// windows opened after it until it is answered. Closed or destroyed unanswered, it reports no
// answer (nullopt).
class ConsentWindowCtrl : public ClosableWindowCtrl {
public:
    std::function<void(std::optional<bool> personalised)> onAnswer;

    void OnClickAcceptButton();
    void OnClickDeclineButton();
    void Close() override;

    static engine::UIBindings Bindings(ConsentWindowCtrl* self);

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void _Answer(std::optional<bool> personalised);
    bool _answered = false;
};

namespace ServiceWindows {

// Whether a window of that template can open now: a window manager runs and the template exists.
bool CanOpen(const std::string& templateName);
// Opens it over whatever is shown, queue or not; null when it cannot.
ClosableWindowCtrl* Open(const std::string& templateName, std::shared_ptr<ClosableWindowOptions> options);
// Registers the window classes above, and the performance test's panel class, for their templates.
void Register();

}  // namespace ServiceWindows
