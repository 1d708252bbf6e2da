#pragma once

#include <string>

namespace engine {

// The desktop's clipboard: the share sheet copies its text here. Without a window the text is
// kept in memory, so headless runs and tests see what would have been copied.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // False when the system refused the text.
    virtual bool SetText(const std::string& text) = 0;
    virtual std::string GetText() = 0;

    // The clipboard in use: the one set, else the in-memory one.
    static Clipboard& Current();
    static void SetCurrent(Clipboard* clipboard);
};

class MemoryClipboard : public Clipboard {
public:
    bool SetText(const std::string& text) override {
        _text = text;
        return true;
    }
    std::string GetText() override { return _text; }

private:
    std::string _text;
};

}  // namespace engine
