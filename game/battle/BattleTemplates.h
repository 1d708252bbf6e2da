#pragma once

#include <string>
#include <vector>

class SceneController;
class SceneItemVisual;
namespace engine {
class GameObject;
}

// The battle's templates, registered in code: the unit with its companions, the stages, trench art
// and props and the projectiles named by the shipped content; and the names of the templates the
// view registers for the battle to pool: backgrounds, effects and renderers.
namespace BattleTemplates {

// Adds the component that draws a unit to a new unit object.
using VisualFactory = SceneItemVisual* (*)(engine::GameObject* unit);

// Registers the battle's own templates; each unit gets its render helper from `addVisual` (none:
// units are not drawn and have no draw offset).
void Register(VisualFactory addVisual = nullptr);

// The main scene's settings of the battle manager: template lists and pool sizes. Lists already set
// are kept.
void ApplySceneDefaults(SceneController& manager);

const std::vector<std::string>& BackgroundNames();
const std::vector<std::string>& BossStageNames();
const std::vector<std::string>& EffectNames();
const std::vector<std::string>& RendererNames();
// The sprite-sheet renderers: composed sheets under "sheets/" of the generated assets.
const std::vector<std::string>& SheetNames();
// The frame-array renderers: frame sheets under "frames/" of the generated assets.
const std::vector<std::string>& FrameSheetNames();
const std::vector<std::string>& ProjectileNames();

}  // namespace BattleTemplates
