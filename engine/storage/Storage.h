#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the shipped files are: the assets folder, and the folder the build writes generated
// assets into (sounds, rasterised art). Installed, both are the same merged folder.
struct AssetFolders {
    std::filesystem::path assets;
    std::filesystem::path generated;  // empty when there is none
};

// The folders the game touches: the shipped assets (read only: the assets folder first, then the
// generated assets) and the user's data folder. Paths handed to it are relative to one of them; a
// path that is absolute or climbs out with ".." is refused with a log line.
class Storage {
public:
    // Resolves the folders. `dataDir` empty: $XDG_DATA_HOME/mudfront, else ~/.local/share/mudfront.
    // `assetsDir` empty: found by DiscoverAssets for the running executable and the tree it was
    // built from. False (logged) when no assets folder is found; the data folder is always set.
    static bool Init(std::string_view dataDir, std::string_view assetsDir);
    // The data folder alone, as Init resolves it (the log file opens there before anything else).
    static void InitDataDir(std::string_view dataDir);
    // Sets the folders directly (tests, tools). Either may be empty to leave it unset; the
    // generated-assets folder is cleared.
    static void SetFolders(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir);
    static void SetGeneratedAssetsDir(const std::filesystem::path& generatedDir);
    static void Reset();

    static const std::filesystem::path& DataDir();
    static const std::filesystem::path& AssetsDir();
    static const std::filesystem::path& GeneratedAssetsDir();

    // The data folder the environment names (or an empty path when neither variable is set).
    static std::filesystem::path DefaultDataDir();
    // The first "assets" folder in `start` or up to three of its parents.
    static std::optional<std::filesystem::path> FindAssetsDir(const std::filesystem::path& start);
    // Likewise for a folder of any name.
    static std::optional<std::filesystem::path> FindFolderUp(const std::filesystem::path& start,
                                                             std::string_view name);
    // For an executable in `exeDir`, in this order: "assets" beside it or up to three folders up
    // (with "assets-generated" found the same way); the source tree it was built from, when the
    // executable still lives in that build's `binaryDir` (`sourceDir`/assets and
    // `binaryDir`/assets-generated); the installed data folder `exeDir`/`installedRelative`.
    static std::optional<AssetFolders> DiscoverAssets(const std::filesystem::path& exeDir,
                                                      const std::filesystem::path& sourceDir,
                                                      const std::filesystem::path& binaryDir,
                                                      const std::filesystem::path& installedRelative);
    // The folder of the running executable.
    static std::filesystem::path ExecutableDir();

    // `relative` joined to `root`, or nothing (logged) when it would leave `root`.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root,
                                                        std::string_view relative);

    // The file of a shipped path: in the assets folder, else in the generated assets.
    static std::optional<std::filesystem::path> FindAsset(std::string_view relative);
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
