#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}  // namespace engine
namespace Data {
struct RenderData;
}

class PooledEffect;
class ProjectileCtrl;
class SceneItemPixelSpriteCtrl;

// The animated unit preview of the troop screens: while shown it plays one of its animations at
// random for 3 to 5 s at a time; "Attack" also fires the unit's attack effects and sound at its
// hit speed.
class SceneItemPixelUIPrefabCtrl : public engine::Component {
public:
    int itemId = 0;
    // The frame-array renderer drawing the unit (none: the preview only fires effects).
    SceneItemPixelSpriteCtrl* Armature = nullptr;
    engine::GameObject* GunPoint = nullptr;
    std::vector<std::string> animations{"Idle", "Attack", "Run"};
    // Sorting order of the effects it shows.
    int effectsOrder = 100;

    // The frame sheet a unit's preview plays: its own frame-array template when it has one, else
    // "Frames_" and the name of the drawing it is composed from ("Armature_Sniper" gives
    // "Frames_Sniper"); empty for a unit drawn by nothing.
    static std::string PreviewSheetFor(const Data::RenderData& render);
    // A preview of `itemId` filling the UI rectangle `parent`: the frame-array renderer of `sheet`
    // plays out of sight and the root's image shows its frame (until then, or for a sheet that
    // does not load, the image keeps the sprite the caller gives it). Starts hidden.
    static engine::GameObject* BuildPreview(int itemId, const std::string& sheet, engine::GameObject* parent);

    // Restarts the play routine.
    void Play();

    void _StartAttackLoop();
    void _StopAttackLoop();
    void _PlayAttackFX();
    void _StopAttackFX();
    void _PutAllRenderOrderUp(engine::GameObject* object) const;

    // The animation the play routine picked last.
    const std::string& CurrentPick() const { return _pick; }
    int AttackEffectsFired() const { return _attacks; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine PlayRoutine();
    engine::Routine AttackLoop();
    // Plays `name` endlessly on the armature from a random point of it (unchanged when it already
    // plays that).
    void PlayEndlessly(const std::string& name, bool keepIfPlaying);

    engine::Ref<PooledEffect> _attackFXParticleItem;
    // The showing of the remembered effect: once it went back and was shown again it is not ours.
    int _attackFXLife = 0;
    engine::Ref<ProjectileCtrl> _attackFXProjectileItem;
    engine::RoutineHandle _attackLoopRoutine;
    engine::RoutineHandle _coroutine;
    std::string _pick;
    int _attacks = 0;
    // Its own source: previews leave the battle's random sequence alone.
    std::minstd_rand _random{11u};
};
