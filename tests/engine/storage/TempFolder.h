/*
 * Gives a test a real, uniquely named folder on disk with small helpers to fill and inspect it.
 * The folder lives exactly as long as the object, so the object must outlast whatever still uses
 * its path. Names given to the helpers are relative to it and may include sub-folders.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_storage {

// A fresh folder under the test temporary directory, removed with its contents afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "mudfront-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer, and the
        // name is final only after the call.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    // A copy would delete the same folder a second time.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((_path / name).parent_path());
        std::ofstream(_path / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        // A missing file reads as an empty string; Exists tells the two apart.
        std::ifstream in(_path / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(_path / name); }
    // Names of the entries directly inside, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(_path))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> NamesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& n : Names())
            if (n.rfind(prefix, 0) == 0) out.push_back(n);
        return out;
    }

private:
    std::filesystem::path _path;
};

}  // namespace testing_storage
