#include "engine/log/Log.h"

#include <cstdio>

namespace engine {

namespace {
bool gEcho = true;
}

Event<const std::string&, const std::string&, LogType>& Log::MessageReceived() {
    static Event<const std::string&, const std::string&, LogType> event;
    return event;
}

void Log::SetEcho(bool echo) { gEcho = echo; }
bool Log::Echo() { return gEcho; }

void Log::Info(std::string_view text) { Write(LogType::Info, text); }
void Log::Warning(std::string_view text) { Write(LogType::Warning, text); }
void Log::Error(std::string_view text) { Write(LogType::Error, text); }

void Log::Write(LogType type, std::string_view text) {
    std::string line(text);
    if (gEcho) {
        const char* prefix = type == LogType::Error ? "error: " : type == LogType::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
    }
    static const std::string noStack;
    MessageReceived().Raise(line, noStack, type);
}

LogCapture::LogCapture() {
    _handle = Log::MessageReceived().Add(
        [this](const std::string& text, const std::string&, LogType type) { _entries.push_back({type, text}); });
}

LogCapture::~LogCapture() { Log::MessageReceived().Remove(_handle); }

int LogCapture::Count(LogType type) const {
    int n = 0;
    for (const auto& e : _entries) n += e.type == type ? 1 : 0;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& e : _entries)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogType type, std::string_view fragment) const {
    for (const auto& e : _entries)
        if (e.type == type && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
