#pragma once

#include "data/Enums.h"
#include "engine/ui/UITemplate.h"
#include "ui/UIBehaviour.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

// One stat bar of the troops and booster views: the value at the unit's level, and how far the
// next level takes it, against the top level's value.
class ConfigurationItemComponentCtrl : public UIBehaviour {
public:
    using Type = Data::LevelStatType;

    Type _type = Type::DAMAGE;
    int _itemLevel = 0;
    float _barFullWidth = 0;

    engine::GameObject* ProgressBar = nullptr;
    engine::RectTransform* ProgressFiller = nullptr;
    engine::RectTransform* ProgressFillerNextLevel = nullptr;
    engine::Text* ValueText = nullptr;

    void SetData(int itemId, Type type);
    void _SetProgress(engine::RectTransform* bar, float fraction);

    // Binds the bar's parts under `root` (the bar's own object).
    void BindParts(engine::GameObject* root);
};
