#pragma once

#include "engine/platform/Clipboard.h"

namespace engine {

// The system clipboard through SDL; needs SDL's video to be started (a window is open).
class SdlClipboard : public Clipboard {
public:
    bool SetText(const std::string& text) override;
    std::string GetText() override;
};

}  // namespace engine
