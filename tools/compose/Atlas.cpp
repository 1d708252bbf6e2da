/*
 * Packs the textures of a sprite group into one atlas and writes it to disk with its description.
 * PackTextures looks for a size that holds them, copies the pixels and records a normalised
 * rectangle for each set; GetJSONData turns the result into text, and Write saves both.
 * PackTextures must succeed before Write, which refuses to run without a texture. An atlas in the
 * enemy's colours shares the same layout, so one set of rectangles serves both pictures.
 */
#include "Atlas.h"

#include <fstream>

#include "engine/image/ImageCodec.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

// The name is copied before the group is moved from because `name` is declared before
// `spriteGroup` in the class. Swapping those declarations would read the name from an emptied
// group.
Atlas::Atlas(SpriteGroup group) : name(group.name), spriteGroup(std::move(group)) {}

bool Atlas::PackTextures(std::string& error) {
    std::vector<stbrp_rect> rects;
    for (std::size_t i = 0; i < spriteGroup.spriteSets.size(); ++i) {
        const auto& t = spriteGroup.spriteSets[i].packedTexture;
        if (t == nullptr) continue;
        stbrp_rect r{};
        // Sets without a texture are skipped, so a position in `rects` is not a set's index. If
        // sets 0 and 2 have textures, the two rectangles carry ids 0 and 2.
        r.id = static_cast<int>(i);
        // The padding is part of the packed size but no pixels are copied into it, which leaves a
        // gap to the right of and above each picture.
        r.w = t->Width() + kPadding;
        r.h = t->Height() + kPadding;
        rects.push_back(r);
    }
    // The smallest power-of-two size (growing width and height in turn, up to the limit) that
    // holds every set.
    int width = 64, height = 64;
    for (;;) {
        // One node per pixel of width is what stb_rect_pack asks for to pack at full precision, so
        // the array is sized afresh for each attempt.
        std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
        stbrp_context context;
        stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
        for (auto& r : rects)
            r.was_packed = 0;
        // The packer returns 1 when all rectangles were placed. A group with no textures stops at
        // once with a 64 x 64 atlas.
        if (rects.empty() || stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1)
            break;
        (width <= height ? width : height) *= 2;
        // Sizes go 64 x 64, 128 x 64, 128 x 128 and so on. 2048 x 2048 is still tried; the
        // doubling after it ends the search, before any texture is created.
        if (width > kMaxSize || height > kMaxSize) {
            error = "atlas \"" + name + "\": its sets do not fit in " + std::to_string(kMaxSize) + " x " +
                    std::to_string(kMaxSize) + " pixels";
            return false;
        }
    }
    texture = std::make_shared<engine::Texture>(width, height);
    texture->filterMode = engine::FilterMode::Point;
    packedRects.assign(spriteGroup.spriteSets.size(), {0.0f, 0.0f, 0.0f, 0.0f});
    // The enemy atlas needs an enemy texture from all the packed sets; a single set without one
    // drops it for the whole group.
    bool enemy = !rects.empty();
    for (const stbrp_rect& r : rects)
        enemy = enemy && spriteGroup.spriteSets[static_cast<std::size_t>(r.id)].enemyPackedTexture != nullptr;
    enemyTexture = enemy ? std::make_shared<engine::Texture>(width, height) : nullptr;
    for (const stbrp_rect& r : rects) {
        auto& set = spriteGroup.spriteSets[static_cast<std::size_t>(r.id)];
        const engine::Texture& t = *set.packedTexture;
        texture->SetPixels(r.x, r.y, t.Width(), t.Height(), t.GetPixels());
        // The pixels are copied with the normal texture's size and place, so both looks of a set
        // must have the same dimensions.
        if (enemyTexture != nullptr)
            enemyTexture->SetPixels(r.x, r.y, t.Width(), t.Height(), set.enemyPackedTexture->GetPixels());
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        // The padding is left out of the rectangle: a 30 x 14 picture at (32, 0) in a 64 x 64
        // atlas gives 0.5, 0, 0.46875, 0.21875.
        packedRects[static_cast<std::size_t>(r.id)] = {r.x / w, r.y / h, t.Width() / w, t.Height() / h};
        for (int k = 0; k < 4; ++k)
            set.rect[k] = packedRects[static_cast<std::size_t>(r.id)][static_cast<std::size_t>(k)];
    }
    return true;
}

std::string Atlas::GetJSONData() const {
    std::string out =
        "{\"name\":\"" + name + "\",\"spriteGroup\":" + spriteGroup.GetJsonData() + ",\"packedRects\":[";
    bool first = true;
    // The rectangles are written as one flat list, four numbers to a set, so a reader finds set i
    // at position 4 * i.
    for (const auto& r : packedRects)
        for (float v : r) {
            out += (first ? "" : ",") + std::to_string(v);
            first = false;
        }
    return out + "]}";
}

bool Atlas::Write(const std::filesystem::path& outputDir, std::string& error) const {
    // The folder is named after the template: a name that would leave the output folder is refused.
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
    if (!plain || texture == nullptr) {
        error = "atlas \"" + name + "\": " + (plain ? "nothing packed" : "not a plain folder name");
        return false;
    }
    const std::filesystem::path folder = outputDir / name;
    // With an error code the call reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(*texture);
    std::ofstream image(folder / "Texture.png", std::ios::binary);
    image.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream json(folder / "TextureData.json", std::ios::binary);
    json << GetJSONData();
    // Starts true so that an atlas without an enemy look passes the final check.
    bool enemyWritten = true;
    if (enemyTexture != nullptr) {
        const std::vector<std::uint8_t> enemyPng = engine::ImageCodec::EncodePng(*enemyTexture);
        std::ofstream enemyImage(folder / "Texture_enemy.png", std::ios::binary);
        enemyImage.write(reinterpret_cast<const char*>(enemyPng.data()),
                         static_cast<std::streamsize>(enemyPng.size()));
        enemyWritten = enemyImage && !enemyPng.empty();
    }
    // An empty PNG buffer counts as a failed encoding. Files written before a failure are left in
    // the folder.
    if (!image || !json || png.empty() || !enemyWritten) {
        error = "cannot write the atlas files in " + folder.string();
        return false;
    }
    return true;
}
