#pragma once

#include <string>
#include <vector>

class SceneController;

// The battle's templates, registered in code: the unit with its five companions, the stages, trench
// art and props, the battle backgrounds, the effects, the renderers and the projectiles named by
// the shipped content.
namespace BattleTemplates {

void Register();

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
