#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Key-value preferences of the player: typed int, float and string values kept in memory and
// written on Save() to "prefs.json" in the data folder, one JSON object mapping each key to its
// value (an int as a JSON integer, a float always with a fraction or exponent, a string as a
// JSON string).
//
// Saves are atomic and keep the previous generation as "prefs.json.bak". A file that cannot be
// parsed is moved aside to "prefs.json.corrupt-<time>" and logged, and the backup is tried before
// starting empty; a file that cannot be read at all is never overwritten. Main thread only.
class Prefs {
public:
    static constexpr const char* kFileName = "prefs.json";

    // Loads the preferences of `dataDir` (created on the first save), dropping any held in memory.
    static void Open(const std::filesystem::path& dataDir);
    // Saves unsaved changes, then forgets everything; the next use starts from memory only.
    static void Close();
    static bool IsOpen();
    static std::filesystem::path FilePath();

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // The value under `key`, or `defaultValue` when absent or of another type.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // The text as the file held it under `key`, when Open read something other than a string
    // there (a number, or a value no preference type reads, which HasKey does not see); nothing
    // otherwise. Setting or deleting the key forgets it.
    static std::optional<std::string> WrittenText(std::string_view key);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file when anything changed since the last save. False (logged) when the write
    // failed or is refused because an unread file is in the way; the changes stay in memory.
    static bool Save();
    static bool HasUnsavedChanges();

    // The file text of the values held now.
    static std::string Serialise();
};

}  // namespace engine
