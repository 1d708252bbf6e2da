#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ProgressPanelCtrl;
class SceneItemBaseCtrl;
class WindowBindings;
namespace engine {
class Image;
class Text;
}  // namespace engine

// The HUD's boss health bar: the boss's picture, a bar of its hit points and their count.
class BossHealthComponentCtrl : public engine::Component {
public:
    engine::Image* ThumbImage = nullptr;
    ProgressPanelCtrl* ProgressBar = nullptr;
    engine::Text* HealthText = nullptr;
    // Sprite names by boss unit id ("boss_thumb_<id>"); the sprite must exist.
    std::string bossThumbnailPrefix = "boss_thumb_";
    engine::Ref<SceneItemBaseCtrl> bossItem;
    float fullHealth = 0;

    void SetData(SceneItemBaseCtrl* boss);
    void Refresh();
    // The picture's sprite name for a boss unit id; empty when there is none.
    std::string GetThumbnail(int id) const;

    static void Bind(WindowBindings& b, BossHealthComponentCtrl* self);
};
