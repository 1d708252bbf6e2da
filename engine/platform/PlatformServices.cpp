/*
 * Answers the dependency check by creating the data folder if needed and testing that it is there.
 * A forced status, while set, wins over the disk.
 */
#include "engine/platform/PlatformServices.h"

#include <optional>
#include <system_error>

#include "engine/storage/Storage.h"

namespace engine {

namespace {
std::optional<DependencyStatus> forced;
}

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return "UnavailableOther";
}

DependencyStatus PlatformServices::CheckDependencies() {
    if (forced) return *forced;
    const std::filesystem::path& dir = Storage::DataDir();
    if (dir.empty()) return DependencyStatus::UnavailableMissing;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The error from creating the folder is ignored, because this test decides: an existing folder
    // passes, while a plain file at that path gives UnavailableMissing.
    return std::filesystem::is_directory(dir, ec) ? DependencyStatus::Available
                                                  : DependencyStatus::UnavailableMissing;
}

// The status is copied, so the pointer need only be valid during the call; null brings back the
// real check.
void PlatformServices::SetStatusForTests(const DependencyStatus* status) {
    forced = status != nullptr ? std::optional<DependencyStatus>(*status) : std::nullopt;
}

}  // namespace engine
