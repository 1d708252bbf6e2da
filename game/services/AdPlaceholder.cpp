/*
 * Runs one placeholder ad window at a time through static state. Open stores the caller's callback
 * and the window, and the window's onClosed leads to _OnClosed, which reports the value of
 * _completed.
 */
#include "services/AdPlaceholder.h"

#include <memory>
#include <utility>

#include "engine/log/Log.h"
#include "services/ServiceWindows.h"

bool AdPlaceholder::IsAvailable() {
    return ServiceWindows::CanOpen(kTemplateName);
}

bool AdPlaceholder::Open(Finished finished) {
    if (!IsAvailable()) return false;
    // Must come before the new callback is stored, because closing reports to whatever _finished
    // holds.
    if (IsOpen()) Close(false);
    auto options = std::make_shared<AdWindowOptions>();
    // Without a callback the window shows no finish button and closes itself.
    if (finished) options->callback = [] { _completed = true; };
    _completed = false;
    _finished = std::move(finished);
    auto* window = dynamic_cast<AdWindowCtrl*>(ServiceWindows::Open(kTemplateName, options));
    if (window == nullptr) {
        engine::Log::Error("The ad window could not be opened");
        _finished = nullptr;
        return false;
    }
    _window = window->GetGameObject();
    window->onClosed = [] { _OnClosed(); };
    return true;
}

void AdPlaceholder::Close(bool completed) {
    if (!_finished && !_window) return;
    // Set before the window closes, because _OnClosed passes this value on.
    _completed = completed;
    engine::GameObject* object = _window.Get();
    AdWindowCtrl* window = object != nullptr ? object->GetComponent<AdWindowCtrl>() : nullptr;
    if (window != nullptr && !window->isClosing) {
        window->Close();
        return;
    }
    // Reached when the window is gone or already closing, so the result is reported directly.
    _OnClosed();
}

void AdPlaceholder::_OnClosed() {
    // The state is emptied before the callback runs. The callback may therefore call Open again
    // without losing the new window, and a second call here finds nothing to run.
    Finished finished = std::move(_finished);
    _finished = nullptr;
    _window.Reset();
    if (finished) finished(_completed);
}

bool AdPlaceholder::IsOpen() {
    return static_cast<bool>(_window);
}

// Forgets the window and the callback without closing the one or running the other.
void AdPlaceholder::Reset() {
    _window.Reset();
    _finished = nullptr;
    _completed = false;
}
