#pragma once

// The battle's templates with what draws them: the battle's own (BattleTemplates::Register), each
// unit given its render helper, then the renderers, effects and backgrounds the battle pools by
// name and the projectiles' art. Every driver that runs a battle registers them before its first
// battle, seen or not: the renderers' gun points and draw offsets place the shots.
namespace BattleViewTemplates {

void Register();

}  // namespace BattleViewTemplates
