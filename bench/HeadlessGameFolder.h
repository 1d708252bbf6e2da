#pragma once

// A headless game's command line over the shipped assets and a fresh data folder in the system's
// temporary folder (a real disk), removed again when this goes.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/CommandLine.h"
#include "engine/log/Log.h"

class HeadlessGameFolder {
public:
    HeadlessGameFolder() {
        engine::Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "mudfront-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        _folder = pattern;
        options.headless = true;
        options.dataDir = pattern;
        options.assetsDir = std::string(MUDFRONT_SOURCE_DIR) + "/assets";
    }
    ~HeadlessGameFolder() {
        std::error_code ec;
        if (!_folder.empty()) std::filesystem::remove_all(_folder, ec);
    }
    HeadlessGameFolder(const HeadlessGameFolder&) = delete;
    HeadlessGameFolder& operator=(const HeadlessGameFolder&) = delete;

    // False when no folder could be made; the benchmark then reports the error and stops.
    bool Made() const { return !_folder.empty(); }

    CommandLine options;

private:
    std::string _folder;
};
