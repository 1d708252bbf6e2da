#include "engine/backend/sdl/SdlClipboard.h"

#include <SDL.h>

#include <string>

#include "engine/ui/InputField.h"

namespace engine {

void SdlClipboard::Install() {
    InputField::getClipboard = [] {
        std::string text;
        if (SDL_HasClipboardText() == SDL_TRUE) {
            char* raw = SDL_GetClipboardText();
            if (raw != nullptr) text = raw;
            SDL_free(raw);
        }
        return text;
    };
    InputField::setClipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
}

void SdlClipboard::Shutdown() {
    InputField::getClipboard = nullptr;
    InputField::setClipboard = nullptr;
}

}  // namespace engine
