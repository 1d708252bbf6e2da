/*
 * Turns image files into textures that callers share through one cache keyed by asset path. Load
 * answers from the cache when it can; otherwise it reads the bytes, decodes them and stores the
 * outcome. A failed load is stored as well, with the shared placeholder as its texture, so a bad
 * path is not read again until Clear empties the cache.
 */
#include "engine/render/TextureAssets.h"

#include <map>
#include <string>

#include "engine/image/ImageCodec.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {

// The transparent comparator std::less<> lets Load look up a string_view without building a
// std::string.
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
    return cache;
}

}  // namespace

const std::shared_ptr<Texture>& TextureAssets::Placeholder() {
    static const std::shared_ptr<Texture> placeholder = [] {
        auto t = std::make_shared<Texture>(8, 8);
        t->Fill({255, 0, 255, 255});
        return t;
    }();
    return placeholder;
}

bool TextureAssets::IsPlaceholder(const Texture* texture) {
    // Compares addresses, which works because Placeholder() hands out the same object for the
    // whole run.
    return texture == Placeholder().get();
}

std::shared_ptr<Texture> TextureAssets::Load(std::string_view assetPath) {
    auto& cache = Cache();
    if (auto found = cache.find(assetPath); found != cache.end()) return found->second;
    std::shared_ptr<Texture> texture;
    std::string reason;
    if (auto bytes = Storage::ReadAssetBytes(assetPath)) {
        ImageDecodeResult decoded = ImageCodec::Decode(*bytes);
        if (decoded.Ok())
            texture = std::make_shared<Texture>(std::move(decoded.texture));
        else
            reason = decoded.error;
    } else {
        reason = "cannot be read";
    }
    if (texture == nullptr) {
        Log::Error("Texture \"" + std::string(assetPath) + "\": " + reason +
                   "; drawing a magenta placeholder");
        texture = Placeholder();
    }
    cache.emplace(std::string(assetPath), texture);
    return texture;
}

void TextureAssets::Clear() {
    // Textures still held elsewhere live on through their shared_ptr; a later Load of the same
    // path builds a separate object.
    Cache().clear();
}

}  // namespace engine
