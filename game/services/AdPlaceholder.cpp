#include "services/AdPlaceholder.h"

#include <utility>

#include "engine/core/Templates.h"
#include "engine/log/Log.h"

bool AdPlaceholder::IsAvailable() {
    return engine::Templates::Has(kTemplateName);
}

bool AdPlaceholder::Open(Finished finished) {
    if (!IsAvailable()) return false;
    if (IsOpen()) Close(false);
    engine::GameObject* window = engine::Instantiate(kTemplateName);
    if (window == nullptr) {
        engine::Log::Error("The ad window could not be opened");
        return false;
    }
    _window = window;
    _finished = std::move(finished);
    return true;
}

void AdPlaceholder::Close(bool completed) {
    if (!_finished && !_window) return;
    Finished finished = std::move(_finished);
    _finished = nullptr;
    if (engine::GameObject* window = _window.Get()) engine::Destroy(window);
    _window.Reset();
    if (finished) finished(completed);
}

bool AdPlaceholder::IsOpen() {
    return static_cast<bool>(_window);
}

void AdPlaceholder::Reset() {
    _window.Reset();
    _finished = nullptr;
}
