#pragma once

#include "engine/platform/Clipboard.h"

namespace engine {

// The desktop's clipboard behind the input fields' paste and copy and the share sheet (needs
// SDL's video started).
class SdlClipboard : public Clipboard {
public:
    static void Install();
    static void Shutdown();

    bool SetText(const std::string& text) override;
    std::string GetText() override;
};

}  // namespace engine
