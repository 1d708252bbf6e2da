#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Opens the game's placeholder ad window by its template name and reports how it ended: completed
// when the player pressed its finish button.
class AdPlaceholder {
public:
    static constexpr const char* kTemplateName = "AdWindow";
    using Finished = std::function<void(bool completed)>;

    // Whether a placeholder window can be opened in this build.
    static bool IsAvailable();
    // False (nothing opened, `finished` not run) when no window template exists. A window still
    // open is closed first as not completed.
    static bool Open(Finished finished);
    // Ends the open window as if the player finished it (or left it); runs its `finished` once.
    // Nothing happens when none is open.
    static void Close(bool completed);
    static bool IsOpen();
    static void Reset();

private:
    static void _OnClosed();

    static inline engine::Ref<engine::GameObject> _window;
    static inline Finished _finished;
    static inline bool _completed = false;
};
