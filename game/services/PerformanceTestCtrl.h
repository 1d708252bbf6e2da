#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UITemplate.h"

namespace engine {
class GameObject;
class Text;
namespace anim {
class ArmatureRenderer;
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
    engine::anim::ArmatureRenderer* comp = nullptr;
    // Says how many copies of which kind are shown (may be null).
    engine::Text* InfoText = nullptr;
    float progress = 0.0f;

    void CreateItems();
    void OnClickItemButton(int count);
    void OnClickSkeletalButton();
    void OnClickSpriteSheetButton();
    void Test();

    const std::vector<engine::Ref<engine::GameObject>>& Items() const { return _items; }
    int RenderTypeShown() const { return _renderType; }

    // The buttons of its panel template: item counts, the two kinds and the animation test.
    static engine::UIBindings Bindings(PerformanceTestCtrl* self);
    static constexpr int kItemCounts[] = {1, 10, 50, 100, 200, 500};

protected:
    void Start() override;

private:
    std::vector<engine::Ref<engine::GameObject>> _items;
    int _renderType = Skeletal;
    int _itemsCount = 1;
};
