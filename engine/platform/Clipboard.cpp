/*
 * Keeps a pointer it does not own and falls back to one static in-memory clipboard while it is
 * null.
 */
#include "engine/platform/Clipboard.h"

namespace engine {

namespace {
Clipboard* current = nullptr;
}

Clipboard& Clipboard::Current() {
    static MemoryClipboard memory;
    return current != nullptr ? *current : memory;
}

void Clipboard::SetCurrent(Clipboard* clipboard) {
    current = clipboard;
}

}  // namespace engine
