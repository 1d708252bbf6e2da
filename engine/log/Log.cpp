/*
 * Sends each log line to three places: the open log file, the terminal and the listeners of the
 * message event. The public calls differ only in the type and step flag they hand to Emit, which
 * does the writing. Switches and streams sit in one shared State, so a setting changed anywhere
 * affects the next line. LogCapture is one such listener and copies lines into its own list until
 * it is destroyed.
 */
#include "engine/log/Log.h"

#include <system_error>

namespace engine {

namespace {

struct State {
    bool echo = true;
    bool verbose = false;
    std::FILE* terminal = nullptr;  // null: stderr
    std::FILE* file = nullptr;
};

// Built on first use, so a line logged while other statics are still being constructed finds a
// ready State.
State& Get() {
    static State state;
    return state;
}

const char* Prefix(LogType type) {
    return type == LogType::Error ? "error: " : type == LogType::Warning ? "warning: " : "";
}

}  // namespace

Event<const std::string&, const std::string&, LogType>& Log::MessageReceived() {
    static Event<const std::string&, const std::string&, LogType> event;
    return event;
}

void Log::SetEcho(bool echo) {
    Get().echo = echo;
}
bool Log::Echo() {
    return Get().echo;
}
void Log::SetVerbose(bool verbose) {
    Get().verbose = verbose;
}
void Log::SetTerminal(std::FILE* stream) {
    Get().terminal = stream;
}

void Log::Info(std::string_view text) {
    Emit(LogType::Info, text, false);
}
void Log::Step(std::string_view text) {
    Emit(LogType::Info, text, true);
}
void Log::Warning(std::string_view text) {
    Emit(LogType::Warning, text, false);
}
void Log::Error(std::string_view text) {
    Emit(LogType::Error, text, false);
}
void Log::Write(LogType type, std::string_view text) {
    Emit(type, text, false);
}

void Log::Emit(LogType type, std::string_view text, bool step) {
    State& s = Get();
    // A string_view need not end in a null, which %s requires; the event also takes a std::string.
    std::string line(text);
    if (s.file != nullptr) {
        std::fprintf(s.file, "%s%s\n", Prefix(type), line.c_str());
        std::fflush(s.file);  // the lines before a crash are the ones that matter
    }
    // With verbose off, a plain Info line stops here while a Step passes; with echo off even
    // errors do. The file and the listeners get the line either way.
    if (s.echo && (s.verbose || step || type != LogType::Info)) {
        std::fprintf(s.terminal != nullptr ? s.terminal : stderr, "%s%s\n", Prefix(type), line.c_str());
    }
    static const std::string noStack;
    MessageReceived().Raise(line, noStack, type);
}

bool Log::OpenFile(const std::filesystem::path& path) {
    // Closing first lets the same path be reopened, and means the warnings below find no file to
    // write to.
    CloseFile();
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::filesystem::path previous = path;
        previous += ".1";
        std::filesystem::rename(path, previous, ec);
        // A failed rename does not stop the opening: "w" below then empties the old file.
        if (ec) Warning("Cannot keep the previous log as " + previous.string() + ": " + ec.message());
    }
    Get().file = std::fopen(path.c_str(), "w");
    if (Get().file == nullptr) {
        Warning("Cannot write the log file " + path.string() + "; logging to the terminal only");
        return false;
    }
    return true;
}

void Log::CloseFile() {
    State& s = Get();
    if (s.file == nullptr) return;
    std::fclose(s.file);
    s.file = nullptr;
}

bool Log::IsFileOpen() {
    return Get().file != nullptr;
}

LogCapture::LogCapture() {
    // The listener holds this, so the object must stay at one address and unsubscribe before its
    // entries are destroyed.
    _handle = Log::MessageReceived().Add([this](const std::string& text, const std::string&, LogType type) {
        _entries.push_back({type, text});
    });
}

LogCapture::~LogCapture() {
    Log::MessageReceived().Remove(_handle);
}

int LogCapture::Count(LogType type) const {
    int n = 0;
    for (const auto& e : _entries)
        n += e.type == type ? 1 : 0;
    return n;
}

// Case-sensitive, and matched against the bare text: the "error: " and "warning: " prefixes are
// not part of an entry.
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
