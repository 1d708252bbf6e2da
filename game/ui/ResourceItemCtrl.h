#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UITemplate.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

struct ResourceItemOptions {
    int itemId = 0;
    int count = 0;
    bool isAvailable = true;
    bool glowNeeded = false;
};

// An item's icon with its count (rewards, prices, crate contents).
class ResourceItemCtrl : public engine::Component {
public:
    engine::Image* Icon = nullptr;
    engine::Text* CountText = nullptr;
    engine::GameObject* Glow = nullptr;
    ResourceItemOptions data;

    void SetData(const ResourceItemOptions& options);
    void HideCountText();

    // The icon of an item: the boosters', crates' and bomber's own, a booster pack's, else its
    // resource record's (empty when there is none).
    static std::string IconName(int itemId);
    // Shows the named sprite on `image`; a name with no sprite is logged and leaves it empty.
    static void ShowIcon(engine::Image* image, const std::string& name);

    static engine::UIBindings Bindings(ResourceItemCtrl* self);
};
