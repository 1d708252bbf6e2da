#pragma once

namespace engine {

// The desktop's clipboard behind the input fields' paste and copy (needs SDL's video started).
class SdlClipboard {
public:
    static void Install();
    static void Shutdown();
};

}  // namespace engine
