/*
 * Start-up work of the configuration store, run as routines. One waits a second, copies the
 * promotion settings into the store and requests a texture for each link in a comma-separated
 * list; the textures arrive through callbacks. The other reads an optional mission text from the
 * assets, then waits briefly.
 */
#include <string_view>

#include "data/Config.h"
#include "data/IO.h"
#include "data/Items.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace {
constexpr std::string_view kMissionConfigFile = "missionconfig.txt";
constexpr const char* kPromoDescription =
    "You are the captain of World War 1.Be ready for intense trench war";
}  // namespace

engine::Routine Items::_Init() {
    co_await engine::WaitForSeconds(1.0f);
    // The store is owned by start-up's Main, the routine host; a store replaced meanwhile is left alone.
    if (instance != this) co_return;
    promoAppLink = __Config::promoAppLink;
    promoAppImges = __Config::promoAppImages;
    promoDescription = kPromoDescription;
    // Without this exit an empty list would still pass one empty link to the loader, since the
    // loop tests for the end after the request.
    if (promoAppImges.empty()) co_return;
    std::string_view links = promoAppImges;
    while (true) {
        const auto comma = links.find(',');
        const std::string link(links.substr(0, comma));
        Items* self = this;
        IO::TryGetTextureFromPath(link, [self](std::shared_ptr<const engine::Texture> texture) {
            // The pointers are compared before self is touched, because the store may have been
            // replaced by the time a texture arrives.
            if (texture == nullptr || instance != self) return;
            if (!self->preloadedImages) self->preloadedImages.emplace();
            self->preloadedImages->push_back(std::move(texture));
        });
        if (comma == std::string_view::npos) break;
        links.remove_prefix(comma + 1);
    }
}

void Items::_ReadMissionConfig() {
    if (!engine::Storage::AssetExists(kMissionConfigFile)) return;
    if (auto text = engine::Storage::ReadAssetText(kMissionConfigFile)) _missionConfig = std::move(*text);
}

engine::Routine Items::_LoadMissionConfigs() {
    _ReadMissionConfig();
    co_await engine::WaitForSeconds(0.01f);
}
