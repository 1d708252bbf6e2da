#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace anim {
class ArmatureComponent;
}
}  // namespace engine

// The rendering performance test: a chosen number of copies of a skeletal or a sprite-sheet unit
// scattered over the view, recreated by its buttons.
class PerformanceTestCtrl : public engine::Component {
public:
    enum RenderType { Skeletal = 0, SpriteSheet = 1 };

    // The two item templates, by name.
    std::string SkeletalItemPrefab;
    std::string SpriteSheetItemPrefab;
    engine::GameObject* Container = nullptr;
    engine::anim::ArmatureComponent* comp = nullptr;
    float progress = 0.0f;

    void CreateItems();
    void OnClickItemButton(int count);
    void OnClickSkeletalButton();
    void OnClickSpriteSheetButton();
    void Test();

    const std::vector<engine::Ref<engine::GameObject>>& Items() const { return _items; }
    int RenderTypeShown() const { return _renderType; }

protected:
    void Start() override;

private:
    std::vector<engine::Ref<engine::GameObject>> _items;
    int _renderType = Skeletal;
    int _itemsCount = 1;
};
