#pragma once

#include <memory>
#include <string>

#include "engine/ui/Font.h"

namespace engine {

// Opens the UI's fonts with SDL2_ttf: "display" and "text" name the two shipped faces
// ("fonts/display.otf", "fonts/text.ttf"), any other name a shipped file under "fonts/".
class SdlFont {
public:
    // Starts SDL2_ttf and installs the loader on engine::Fonts; false (logged) when it cannot.
    static bool Install();
    static std::unique_ptr<FontFace> Open(const std::string& name);
    static void Shutdown();
};

}  // namespace engine
