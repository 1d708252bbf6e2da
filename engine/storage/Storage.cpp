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

std::optional<std::string> ReadText(const std::filesystem::path& root, std::string_view relative,
                                    const char* what) {
    if (root.empty()) {
        Log::Error(std::string("No ") + what + " folder is set; cannot read " + std::string(relative));
        return std::nullopt;
    }
    auto path = Storage::Resolve(root, relative);
    if (!path) return std::nullopt;
    std::string text, error;
    ReadStatus status = ReadWholeFile(*path, text, &error);
    if (status == ReadStatus::Missing) return std::nullopt;
    if (status == ReadStatus::Failed) {
        Log::Error(error);
        return std::nullopt;
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> ToBytes(std::optional<std::string> text) {
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

}  // namespace

bool Storage::Init(std::string_view dataDir, std::string_view assetsDir) {
    dataDirPath = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    if (dataDirPath.empty()) {
        dataDirPath = std::filesystem::current_path() / "mudfront-data";
        Log::Warning("Neither XDG_DATA_HOME nor HOME is set; keeping data in " + dataDirPath.string());
    }
    if (!assetsDir.empty()) {
        assetsDirPath = assetsDir;
        if (!std::filesystem::is_directory(assetsDirPath)) {
            Log::Error("The assets folder " + assetsDirPath.string() + " does not exist");
            return false;
        }
        return true;
    }
    auto found = FindAssetsDir(ExecutableDir());
    if (!found) {
        assetsDirPath.clear();
        Log::Error("No assets folder beside the executable; pass --assets");
        return false;
    }
    assetsDirPath = *found;
    return true;
}

void Storage::SetFolders(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir) {
    dataDirPath = dataDir;
    assetsDirPath = assetsDir;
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
    std::filesystem::path dir = start;
    for (int up = 0; up <= 3 && !dir.empty(); ++up) {
        std::error_code ec;
        std::filesystem::path candidate = dir / "assets";
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return std::nullopt;
}

std::filesystem::path Storage::ExecutableDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::optional<std::filesystem::path> Storage::Resolve(const std::filesystem::path& root,
                                                      std::string_view relative) {
    std::filesystem::path rel(relative);
    bool bad = relative.empty() || rel.is_absolute() || rel.has_root_name() ||
               relative.find('\0') != std::string_view::npos;
    for (const auto& part : rel) {
        if (part == "..") bad = true;
    }
    if (bad) {
        Log::Error("Refused a path outside its folder: \"" + std::string(relative) + "\"");
        return std::nullopt;
    }
    return root / rel;
}

bool Storage::AssetExists(std::string_view relative) {
    if (assetsDirPath.empty()) return false;
    auto path = Resolve(assetsDirPath, relative);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

std::optional<std::string> Storage::ReadAssetText(std::string_view relative) {
    return ReadText(assetsDirPath, relative, "assets");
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
    bool removed = std::filesystem::remove(*path, ec);
    if (ec) Log::Error("Cannot delete " + path->string() + ": " + ec.message());
    return removed;
}

}  // namespace engine
