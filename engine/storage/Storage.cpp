/*
 * Finds the folders a running game uses and does its file reads and writes inside them. Three
 * file-level paths (data, assets, generated assets) hold the state, and an empty path means unset.
 * Init, InitDataDir or SetFolders must fill them before the calls that use them can succeed.
 * Relative names pass through Resolve before they reach the disk; reads then go to ReadWholeFile
 * and writes to WriteFileAtomic. Asset lookups try the assets folder before the generated one,
 * while data calls use the data folder alone. Failures come back as false or an empty optional,
 * often with a log line.
 */
#include "engine/storage/Storage.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/storage/FileIo.h"

namespace engine {

namespace {

std::filesystem::path dataDirPath;
std::filesystem::path assetsDirPath;
std::filesystem::path generatedDirPath;

// Where this build came from and where an install puts the data folder relative to the
// executable; set by the build.
#ifndef MUDFRONT_SOURCE_DIR
#define MUDFRONT_SOURCE_DIR ""
#endif
#ifndef MUDFRONT_BINARY_DIR
#define MUDFRONT_BINARY_DIR ""
#endif
#ifndef MUDFRONT_INSTALL_DATA_RELATIVE
#define MUDFRONT_INSTALL_DATA_RELATIVE "../share/mudfront"
#endif

bool IsDirectory(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// Whether `path` is `dir` or lies inside it (both made absolute and normal first).
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& dir) {
    // An empty folder contains nothing, so an unset build folder can never match.
    if (path.empty() || dir.empty()) return false;
    std::error_code ec;
    // weakly_canonical resolves symlinks in the part that exists and accepts a missing tail, so
    // two spellings of one folder compare equal.
    const auto p = std::filesystem::weakly_canonical(path, ec);
    const auto d = std::filesystem::weakly_canonical(dir, ec);
    auto pi = p.begin();
    // Comparing whole components keeps /build2 from counting as inside /build, which a prefix test
    // on the text would allow.
    for (auto di = d.begin(); di != d.end(); ++di, ++pi) {
        if (di->empty()) continue;  // a trailing separator
        if (pi == p.end() || *pi != *di) return false;
    }
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::string text, error;
    ReadStatus status = ReadWholeFile(path, text, &error);
    // A missing file is left for the caller to report, while a failed read is logged here, since
    // both look the same in the result.
    if (status == ReadStatus::Missing) return std::nullopt;
    if (status == ReadStatus::Failed) {
        Log::Error(error);
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> ReadText(const std::filesystem::path& root, std::string_view relative,
                                    const char* what) {
    // An unset root is stopped here because joining a name to an empty path would give a path
    // relative to the working directory.
    if (root.empty()) {
        Log::Error(std::string("No ") + what + " folder is set; cannot read " + std::string(relative));
        return std::nullopt;
    }
    auto path = Storage::Resolve(root, relative);
    if (!path) return std::nullopt;
    return ReadFile(*path);
}

std::optional<std::vector<std::uint8_t>> ToBytes(std::optional<std::string> text) {
    if (!text) return std::nullopt;
    // Each char converts modulo 256, so a char of -1 becomes the byte 255.
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

}  // namespace

void Storage::InitDataDir(std::string_view dataDir) {
    dataDirPath = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    // DefaultDataDir is empty when HOME is unset or empty and XDG_DATA_HOME is unset or not
    // absolute. The working directory then stands in, so the data folder is set after this call in
    // all cases.
    if (dataDirPath.empty()) {
        dataDirPath = std::filesystem::current_path() / "mudfront-data";
        Log::Warning("Neither XDG_DATA_HOME nor HOME is set; keeping data in " + dataDirPath.string());
    }
}

bool Storage::Init(std::string_view dataDir, std::string_view assetsDir) {
    InitDataDir(dataDir);
    const std::filesystem::path exeDir = ExecutableDir();
    // Discovery runs even when the caller names an assets folder, because the generated assets are
    // still taken from what it finds.
    auto found =
        DiscoverAssets(exeDir, MUDFRONT_SOURCE_DIR, MUDFRONT_BINARY_DIR, MUDFRONT_INSTALL_DATA_RELATIVE);
    if (!assetsDir.empty()) {
        assetsDirPath = assetsDir;
        generatedDirPath = found ? found->generated : std::filesystem::path();
        if (!std::filesystem::is_directory(assetsDirPath)) {
            Log::Error("The assets folder " + assetsDirPath.string() + " does not exist");
            return false;
        }
        return true;
    }
    if (!found) {
        assetsDirPath.clear();
        generatedDirPath.clear();
        Log::Error("No assets folder beside the executable, in its source tree or installed; pass --assets");
        return false;
    }
    assetsDirPath = found->assets;
    generatedDirPath = found->generated;
    return true;
}

void Storage::SetFolders(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir) {
    dataDirPath = dataDir;
    assetsDirPath = assetsDir;
    // Call SetGeneratedAssetsDir after this, not before, or its folder is lost here.
    generatedDirPath.clear();
}

void Storage::SetGeneratedAssetsDir(const std::filesystem::path& generatedDir) {
    generatedDirPath = generatedDir;
}

const std::filesystem::path& Storage::GeneratedAssetsDir() {
    return generatedDirPath;
}

void Storage::Reset() {
    SetFolders({}, {});
}

const std::filesystem::path& Storage::DataDir() {
    return dataDirPath;
}
const std::filesystem::path& Storage::AssetsDir() {
    return assetsDirPath;
}

std::filesystem::path Storage::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base directory rules ignore a relative value.
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "mudfront";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::filesystem::path(home) / ".local" / "share" / "mudfront";
    return {};
}

std::optional<std::filesystem::path> Storage::FindAssetsDir(const std::filesystem::path& start) {
    return FindFolderUp(start, "assets");
}

std::optional<std::filesystem::path> Storage::FindFolderUp(const std::filesystem::path& start,
                                                           std::string_view name) {
    std::filesystem::path dir = start;
    // Looks at the start folder and at most three parents: from /opt/game/build/bin it tries bin,
    // build, game and opt, but not the root. A relative start ends the walk once its parent is
    // empty.
    for (int up = 0; up <= 3 && !dir.empty(); ++up) {
        std::filesystem::path candidate = dir / name;
        if (IsDirectory(candidate)) return candidate;
        // The root folder is its own parent, so the walk would otherwise repeat it.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return std::nullopt;
}

std::optional<AssetFolders> Storage::DiscoverAssets(const std::filesystem::path& exeDir,
                                                    const std::filesystem::path& sourceDir,
                                                    const std::filesystem::path& binaryDir,
                                                    const std::filesystem::path& installedRelative) {
    if (auto beside = FindAssetsDir(exeDir)) {
        auto generated = FindFolderUp(exeDir, "assets-generated");
        return AssetFolders{*beside, generated.value_or(std::filesystem::path())};
    }
    // A copy of the executable elsewhere (an install) must not read the tree it was built from.
    if (IsInside(exeDir, binaryDir) && IsDirectory(sourceDir / "assets")) {
        const auto generated = binaryDir / "assets-generated";
        return AssetFolders{sourceDir / "assets",
                            IsDirectory(generated) ? generated : std::filesystem::path()};
    }
    if (!installedRelative.empty()) {
        // lexically_normal folds the dots without touching the disk: /usr/bin with
        // ../share/mudfront becomes /usr/share/mudfront.
        const auto installed = (exeDir / installedRelative).lexically_normal();
        if (IsDirectory(installed)) return AssetFolders{installed, installed};
    }
    return std::nullopt;
}

std::filesystem::path Storage::ExecutableDir() {
    std::error_code ec;
    // On Linux this link names the file of the running program, whatever the working directory is.
    // If it cannot be read, the working directory is used.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::optional<std::filesystem::path> Storage::Resolve(const std::filesystem::path& root,
                                                      std::string_view relative) {
    std::filesystem::path rel(relative);
    // root / rel would throw root away if rel were absolute, hence the test before joining. A null
    // character is refused because system calls stop reading a path there, so the file opened
    // would differ from the name checked.
    bool bad = relative.empty() || rel.is_absolute() || rel.has_root_name() ||
               relative.find('\0') != std::string_view::npos;
    // Compares whole parts, so a file called a..b passes, while x/../y is refused even though it
    // would end up inside the root.
    for (const auto& part : rel) {
        if (part == "..") bad = true;
    }
    if (bad) {
        Log::Error("Refused a path outside its folder: \"" + std::string(relative) + "\"");
        return std::nullopt;
    }
    return root / rel;
}

std::optional<std::filesystem::path> Storage::FindAsset(std::string_view relative) {
    if (assetsDirPath.empty() && generatedDirPath.empty()) return std::nullopt;
    // With no assets folder the generated one serves as root just to get the name checked. This
    // one check also covers the join with generatedDirPath further down.
    auto path = Resolve(assetsDirPath.empty() ? generatedDirPath : assetsDirPath, relative);
    if (!path) return std::nullopt;
    std::error_code ec;
    // A regular file here hides a generated one of the same name; a folder does not count as an
    // asset.
    if (!assetsDirPath.empty() && std::filesystem::is_regular_file(*path, ec)) return path;
    if (generatedDirPath.empty()) return std::nullopt;
    const auto generated = generatedDirPath / std::filesystem::path(relative);
    if (std::filesystem::is_regular_file(generated, ec)) return generated;
    return std::nullopt;
}

bool Storage::AssetExists(std::string_view relative) {
    return FindAsset(relative).has_value();
}

std::optional<std::string> Storage::ReadAssetText(std::string_view relative) {
    // With neither folder set, ReadText gets an empty root and only logs that.
    if (assetsDirPath.empty() && generatedDirPath.empty()) return ReadText(assetsDirPath, relative, "assets");
    auto path = FindAsset(relative);
    if (!path) return std::nullopt;  // missing: the caller names it
    return ReadFile(*path);
}

std::optional<std::vector<std::uint8_t>> Storage::ReadAssetBytes(std::string_view relative) {
    return ToBytes(ReadAssetText(relative));
}

bool Storage::CreateDataDir() {
    if (dataDirPath.empty()) {
        Log::Error("No data folder is set");
        return false;
    }
    std::error_code ec;
    // create_directories returns false when the folder already exists, so success is judged by ec
    // and not by the result.
    std::filesystem::create_directories(dataDirPath, ec);
    if (ec) {
        Log::Error("Cannot create the data folder " + dataDirPath.string() + ": " + ec.message());
        return false;
    }
    return true;
}

bool Storage::CreateDataFolder(std::string_view relative) {
    if (!CreateDataDir()) return false;
    auto path = Resolve(dataDirPath, relative);
    if (!path) return false;
    std::error_code ec;
    std::filesystem::create_directories(*path, ec);
    if (ec) {
        Log::Error("Cannot create " + path->string() + ": " + ec.message());
        return false;
    }
    return true;
}

bool Storage::DataExists(std::string_view relative) {
    if (dataDirPath.empty()) return false;
    auto path = Resolve(dataDirPath, relative);
    std::error_code ec;
    return path && std::filesystem::exists(*path, ec);
}

std::optional<std::string> Storage::ReadDataText(std::string_view relative) {
    return ReadText(dataDirPath, relative, "data");
}

std::optional<std::vector<std::uint8_t>> Storage::ReadDataBytes(std::string_view relative) {
    return ToBytes(ReadDataText(relative));
}

bool Storage::WriteData(std::string_view relative, std::string_view bytes) {
    // The data folder is made first and then the parents of the file, so writing saves/a.dat on a
    // first run works without a CreateDataFolder call.
    if (!CreateDataDir()) return false;
    auto path = Resolve(dataDirPath, relative);
    if (!path) return false;
    std::error_code ec;
    std::filesystem::create_directories(path->parent_path(), ec);
    if (ec) {
        Log::Error("Cannot create " + path->parent_path().string() + ": " + ec.message());
        return false;
    }
    std::string error;
    if (!WriteFileAtomic(*path, bytes, nullptr, &error)) {
        Log::Error(error);
        return false;
    }
    return true;
}

bool Storage::WriteData(std::string_view relative, const std::vector<std::uint8_t>& bytes) {
    return WriteData(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool Storage::DeleteData(std::string_view relative) {
    if (dataDirPath.empty()) return false;
    auto path = Resolve(dataDirPath, relative);
    if (!path) return false;
    std::error_code ec;
    // remove gives false with no error when nothing is there, so a missing file returns false
    // without a log line. It also deletes a folder, if that is empty.
    bool removed = std::filesystem::remove(*path, ec);
    if (ec) Log::Error("Cannot delete " + path->string() + ": " + ec.message());
    return removed;
}

}  // namespace engine
