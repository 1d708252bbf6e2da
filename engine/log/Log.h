#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

enum class LogType { Info, Warning, Error };

// Plain log lines. Every line is also raised as a message event (text, stack, type), which
// the developer console and tests listen to.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogType type, std::string_view text);

    static Event<const std::string&, const std::string&, LogType>& MessageReceived();

    // Whether lines are printed to stderr (on by default; tests turn it off).
    static void SetEcho(bool echo);
    static bool Echo();
};

// Records every line written while it lives. Nested captures each see every line.
class LogCapture {
public:
    struct Entry {
        LogType type;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return _entries; }
    int Count(LogType type) const;
    int Errors() const { return Count(LogType::Error); }
    int Warnings() const { return Count(LogType::Warning); }
    // Whether any line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    bool Contains(LogType type, std::string_view fragment) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
    EventHandle _handle = 0;
};

}  // namespace engine
