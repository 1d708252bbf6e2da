#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/image/Texture.h"
#include "engine/routine/Routine.h"

// Texture loader with a memory cache for the run and a disk cache of downloaded pictures.
//
// Disk cache files live in one flat folder, "data/cadobjectsthumbs" under the data folder, named
// by the SHA-256 of the address in hex plus ".png": an address never becomes a path. Only an
// https download that answered 2xx and decodes as an image is kept, in memory or on disk; plain
// http downloads and local files are never written.
class IO {
public:
    using Callback = std::function<void(std::shared_ptr<const engine::Texture>)>;

    // Largest body or file read as an image, and largest width or height decoded.
    static constexpr std::size_t kMaxImageBytes = 4u * 1024u * 1024u;
    static constexpr int kMaxImageSide = 2048;
    static constexpr std::string_view kCacheFolder = "data/cadobjectsthumbs";

    // Every texture loaded in this run, by the exact path or address it was asked for.
    static std::map<std::string, std::shared_ptr<const engine::Texture>, std::less<>> cachedTextures;

    // Answers from memory at once when `path` was loaded before; otherwise starts the load on
    // the routine host, which calls back when it ends (null when nothing usable came).
    static void TryGetTextureFromPath(const std::string& path, Callback callback);
    static engine::Routine _LoadTexture(std::string url, Callback callback);

    // Writes `bytes` to `path` atomically, creating its folder; logs where it went, or two
    // warnings when the write failed.
    static bool SaveData(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    // The disk cache file of an address (empty when no data folder is set).
    static std::filesystem::path CachePath(std::string_view url);
    // Lower-case hex SHA-256 of `text`.
    static std::string _Sha256Hex(std::string_view text);

    // Test hooks: the host loads run on when no routine host is set, and an address rewrite applied just
    // before a download (so an https address can be served by a loopback server). Reset forgets
    // the memory cache and both hooks.
    static void _SetHostForTests(engine::Component* host);
    static void _SetDownloadRewriteForTests(std::function<std::string(const std::string&)> rewrite);
    static void _ResetForTests();
};
