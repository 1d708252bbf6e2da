/*
 * Serves one static object both as the current clipboard and through the input fields' two
 * callbacks. Install sets all three and Shutdown clears all three.
 */
#include "engine/backend/sdl/SdlClipboard.h"

#include <SDL.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/ui/InputField.h"

namespace engine {

namespace {
SdlClipboard sdlClipboard;
}

bool SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("Clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlClipboard::GetText() {
    std::string text;
    if (SDL_HasClipboardText() == SDL_TRUE) {
        char* raw = SDL_GetClipboardText();
        // A string cannot be built from null, hence the check.
        if (raw != nullptr) text = raw;
        // SDL allocated this copy, so it goes back through SDL_free, which accepts null.
        SDL_free(raw);
    }
    return text;
}

void SdlClipboard::Install() {
    Clipboard::SetCurrent(&sdlClipboard);
    InputField::getClipboard = [] { return sdlClipboard.GetText(); };
    InputField::setClipboard = [](const std::string& text) { sdlClipboard.SetText(text); };
}

void SdlClipboard::Shutdown() {
    Clipboard::SetCurrent(nullptr);
    InputField::getClipboard = nullptr;
    InputField::setClipboard = nullptr;
}

}  // namespace engine
