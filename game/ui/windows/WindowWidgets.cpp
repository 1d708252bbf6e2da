/*
 * Holds two helpers that let windows refill a picture or a list in place.
 */
#include "ui/windows/WindowWidgets.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITemplate.h"

namespace WindowWidgets {

bool ShowSprite(engine::Image* image, const std::string& spriteName) {
    if (image == nullptr) return false;
    const engine::Sprite* sprite = spriteName.empty() ? nullptr : engine::UISprites::Find(spriteName);
    if (sprite == nullptr) {
        static std::set<std::string> warned;
        // The insert succeeds once per name, so a sprite missing on every refresh is logged a
        // single time. An empty name hides the image silently.
        if (!spriteName.empty() && warned.insert(spriteName).second)
            engine::Log::Warning("UI sprite \"" + spriteName + "\" is missing; its picture is hidden");
        image->sprite.reset();
        image->SetEnabled(false);
        return false;
    }
    image->sprite = *sprite;
    image->SetEnabled(true);
    return true;
}

void DestroyChildren(engine::GameObject* parent) {
    if (parent == nullptr) return;
    // Walks a copy, so destroying a child cannot disturb the loop.
    const auto children = parent->Children();
    for (engine::GameObject* child : children)
        engine::Destroy(child, 0);
}

}  // namespace WindowWidgets
