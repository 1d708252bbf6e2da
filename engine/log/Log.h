#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

enum class LogType { Info, Warning, Error };

// Plain log lines. Every line is also raised as a message event (text, stack, type), which
// the developer console and tests listen to, and written to the log file when one is open. The
// terminal (stderr) shows warnings, errors and the start-up steps; verbose, every line.
class Log {
public:
    static void Info(std::string_view text);
    // An info line the terminal shows: one per start-up step, so a player sees the game come up.
    static void Step(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogType type, std::string_view text);

    static Event<const std::string&, const std::string&, LogType>& MessageReceived();

    // Whether lines reach the terminal at all (on by default; tests turn it off).
    static void SetEcho(bool echo);
    static bool Echo();
    // Whether the terminal shows every line, not only warnings, errors and steps.
    static void SetVerbose(bool verbose);
    // Where terminal lines go (stderr unless set; null restores stderr).
    static void SetTerminal(std::FILE* stream);

    // Starts a fresh log file at `path`, keeping the previous one as `path` + ".1". False (said on
    // the terminal) when it cannot be opened; the game runs on without a file.
    static bool OpenFile(const std::filesystem::path& path);
    static void CloseFile();
    static bool IsFileOpen();

private:
    static void Emit(LogType type, std::string_view text, bool step);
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
