#pragma once

#include <string>

namespace engine {

// Opens an address with the desktop's opener.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // False when the opener could not be started.
    virtual bool Open(const std::string& url) = 0;

    static LinkOpener* Current() { return _current; }
    static void SetCurrent(LinkOpener* opener) { _current = opener; }

private:
    static inline LinkOpener* _current = nullptr;
};

// Starts xdg-open with the address as its one argument (no shell), and does not wait for it.
class DesktopLinkOpener : public LinkOpener {
public:
    bool Open(const std::string& url) override;
};

}  // namespace engine
