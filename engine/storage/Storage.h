#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The two folders the game touches: the shipped assets (read only) and the user's data folder.
// Paths handed to it are relative to one of them; a path that is absolute or climbs out with ".."
// is refused with a log line.
class Storage {
public:
    // Resolves both folders. `dataDir` empty: $XDG_DATA_HOME/mudfront, else ~/.local/share/mudfront.
    // `assetsDir` empty: an "assets" folder beside the executable or up to three folders above it.
    // False (logged) when no assets folder is found; the data folder is always set.
    static bool Init(std::string_view dataDir, std::string_view assetsDir);
    // Sets the folders directly (tests, tools). Either may be empty to leave it unset.
    static void SetFolders(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir);
    static void Reset();

    static const std::filesystem::path& DataDir();
    static const std::filesystem::path& AssetsDir();

    // The data folder the environment names (or an empty path when neither variable is set).
    static std::filesystem::path DefaultDataDir();
    // The first "assets" folder in `start` or up to three of its parents.
    static std::optional<std::filesystem::path> FindAssetsDir(const std::filesystem::path& start);
    // The folder of the running executable.
    static std::filesystem::path ExecutableDir();

    // `relative` joined to `root`, or nothing (logged) when it would leave `root`.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root,
                                                        std::string_view relative);

    static bool AssetExists(std::string_view relative);
    static std::optional<std::string> ReadAssetText(std::string_view relative);
    static std::optional<std::vector<std::uint8_t>> ReadAssetBytes(std::string_view relative);

    // Creates the data folder itself when missing.
    static bool CreateDataDir();
    // Creates a folder (and its parents) inside the data folder.
    static bool CreateDataFolder(std::string_view relative);
    static bool DataExists(std::string_view relative);
    static std::optional<std::string> ReadDataText(std::string_view relative);
    static std::optional<std::vector<std::uint8_t>> ReadDataBytes(std::string_view relative);
    // Writes a file of the data folder atomically, creating its folders.
    static bool WriteData(std::string_view relative, std::string_view bytes);
    static bool WriteData(std::string_view relative, const std::vector<std::uint8_t>& bytes);
    static bool DeleteData(std::string_view relative);
};

}  // namespace engine
