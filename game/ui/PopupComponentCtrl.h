#pragma once

#include <optional>
#include <string>

#include "engine/core/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UITemplate.h"
#include "ui/DataListComponentCtrl.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// A bubble that points at a spot on the screen and lists items (the truck's colour choices).
class PopupComponentCtrl : public UIBehaviour {
public:
    enum class Direction { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3 };

    // The popup shown last.
    static inline PopupComponentCtrl* instance = nullptr;

    engine::Image* BoxImage = nullptr;
    engine::Text* TitleText = nullptr;
    DataListComponentCtrl* DataList = nullptr;
    std::optional<engine::Sprite> boxBubbleLeft, boxBubbleRight, boxBubbleTop, boxBubbleBottom;

    void SetData(const UIBehaviourOptions* data) override;

    static engine::UIBindings Bindings(PopupComponentCtrl* self);

protected:
    void OnDestroy() override;
};

struct PopupComponentOptions : UIBehaviourOptions {
    std::string title;
    // The spot pointed at, in canvas units of the popup's canvas.
    engine::Vector2 position;
    PopupComponentCtrl::Direction direction = PopupComponentCtrl::Direction::LEFT;
    DataListComponentOptions listOptions;
};
