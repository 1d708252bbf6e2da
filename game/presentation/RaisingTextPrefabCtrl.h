#pragma once

#include <string>

#include "battle/BattleVisuals.h"
#include "engine/render/Color.h"

namespace engine {
class SpriteRenderer;
class Text;
}  // namespace engine

// A floating text over a unit (never shown: nothing calls it). It returns itself to the unit-UI
// pool after its time.
class RaisingTextPrefabCtrl : public SceneItemUICtrl {
public:
    engine::Text* Text = nullptr;
    engine::SpriteRenderer* Icon = nullptr;

    // The label's text and colour; the icon (a UI sprite by name) only when a name is given.
    void SetData(const std::string& text, engine::Color color, const std::string& iconName, float time);
    void SetAsBigger();
};
