/*
 * Fills UISprites with the PNG art found on disk. LoadAll gathers file stems from both asset
 * roots, reads the borders once through ReadSlices, then loads and registers the stems in sorted
 * order. Bad input costs just the entry it is in, or the borders as a whole when the slices file
 * can't be parsed. UITemplate::Build looks sprites up by name while building, so this has to run
 * first.
 */
#include "engine/ui/UISpriteLoader.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>

#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/render/TextureAssets.h"
#include "engine/storage/Storage.h"
#include "engine/ui/UITemplate.h"

namespace engine {

namespace {

std::map<std::string, SpriteBorder, std::less<>> ReadSlices() {
    std::map<std::string, SpriteBorder, std::less<>> out;
    const auto text = Storage::ReadAssetText(UISpriteLoader::kSlices);
    // A missing file is no error: the sprites simply get no borders from here.
    if (!text) return out;
    json::ParseOptions options;
    options.maxDepth = 4;
    options.maxBytes = 1 << 20;
    const json::ParseResult parsed = json::Parse(*text, options);
    if (!parsed.Ok() || !parsed.value.IsObject()) {
        Log::Error(std::string(UISpriteLoader::kSlices) +
                   " is not an object of borders; sprites stay unsliced");
        return out;
    }
    for (const json::Member& m : parsed.value.Members()) {
        const json::Value& v = m.value;
        bool ok = v.IsArray() && v.Size() == 4;
        // `ok` is tested first, so At(i) is not reached for a value that is no array of four.
        for (std::size_t i = 0; ok && i < 4; ++i)
            ok = v.At(i).IsNumber() && v.At(i).AsFloat() >= 0.0f;
        if (!ok) {
            Log::Error(std::string(UISpriteLoader::kSlices) + ": the border of \"" + std::string(m.key) +
                       "\" is not four sizes");
            continue;
        }
        out[std::string(m.key)] = {v.At(0).AsFloat(), v.At(1).AsFloat(), v.At(2).AsFloat(),
                                   v.At(3).AsFloat()};
    }
    return out;
}

}  // namespace

int UISpriteLoader::LoadAll() {
    // A set, so a stem present in both roots is loaded and counted once.
    std::set<std::string> stems;
    for (const std::filesystem::path& root : {Storage::AssetsDir(), Storage::GeneratedAssetsDir()}) {
        if (root.empty()) continue;
        // With an error code, a folder that doesn't exist yields an empty loop instead of an
        // exception.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / kFolder, ec))
            if (entry.is_regular_file(ec) && entry.path().extension() == ".png")
                stems.insert(entry.path().stem().string());
    }
    const auto slices = ReadSlices();
    int loaded = 0;
    for (const std::string& stem : stems) {
        std::shared_ptr<Texture> texture = TextureAssets::Load(std::string(kFolder) + "/" + stem + ".png");
        if (TextureAssets::IsPlaceholder(texture.get())) continue;  // logged by the loader
        Sprite sprite = Sprite::FromTexture(std::move(texture));
        sprite.name = stem;
        if (auto it = slices.find(stem); it != slices.end()) sprite.border = it->second;
        UISprites::Register(stem, std::move(sprite));
        ++loaded;
    }
    if (loaded == 0) Log::Warning("UI art: no sprites found under " + std::string(kFolder) + "/");
    return loaded;
}

}  // namespace engine
