/*
 * Answers settings lookups from the environment first and then from a KEY=value file. The header's
 * static strings call _Setting during static initialization, so the parsed file sits in a
 * function-local static, which is built on first use and read only once per run.
 */
#include "data/Config.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

const std::map<std::string, std::string>& SettingsFile() {
    static const std::map<std::string, std::string> settings = [] {
        // With no path, or a file that cannot be opened, the map stays empty and each lookup in it
        // misses.
        const char* path = std::getenv("MUDFRONT_SETTINGS_FILE");
        if (path == nullptr || *path == '\0') return std::map<std::string, std::string>{};
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::map<std::string, std::string>{};
        std::ostringstream text;
        text << in.rdbuf();
        return __Config::_ParseSettings(text.str());
    }();
    return settings;
}

}  // namespace

std::map<std::string, std::string> __Config::_ParseSettings(std::string_view text) {
    std::map<std::string, std::string> result;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // Trimming also drops the '\r' of Windows line ends, which the binary read keeps.
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        // Only the first '=' splits, so "A=b=c" gives key "A" and value "b=c".
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, eq));
        if (key.empty()) continue;
        result[std::string(key)] = std::string(Trim(line.substr(eq + 1)));
    }
    return result;
}

std::string __Config::_Setting(const char* key) {
    // A variable set to nothing counts as unset, so it cannot blank out a value from the file.
    if (const char* value = std::getenv(key); value != nullptr && *value != '\0') return value;
    const auto& file = SettingsFile();
    if (auto it = file.find(key); it != file.end()) return it->second;
    return {};
}
