#pragma once

#include <string>

#include "engine/ui/UITemplate.h"
#include "ui/UIBehaviour.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// A one-line hint with an arrow on the side it points from.
class ToolTipComponentCtrl : public UIBehaviour {
public:
    enum class Direction { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3 };

    engine::Image* BoxImage = nullptr;
    engine::Text* Text = nullptr;
    engine::GameObject* arrowLeft = nullptr;
    engine::GameObject* arrowRight = nullptr;
    engine::GameObject* arrowTop = nullptr;
    engine::GameObject* arrowBottom = nullptr;

    void SetData(const std::string& message, Direction direction);

    // The names its template must hold; the fields are taken from them when it is built.
    static engine::UIBindings Bindings(ToolTipComponentCtrl* self);
};

// Registers the UI classes that templates name.
void RegisterUIClasses();
