/*
 * Registers under each name a builder that makes the game object to draw, so that the battle can
 * ask for it by name. The battle's own templates come first, because the projectile loop at the
 * end looks up their builders and wraps them. The other loops register builders that stand on
 * their own.
 */
#include "presentation/BattleViewTemplates.h"

#include "battle/BattleTemplates.h"
#include "battle/ProjectileCtrl.h"
#include "engine/anim/ArmatureRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "presentation/ParticleItemCtrl.h"
#include "presentation/SceneItemPixelSpriteCtrl.h"
#include "presentation/SceneItemPrefabCtrl.h"
#include "presentation/SceneItemRenderHelperCtrl.h"
#include "presentation/SceneItemSpriteCtrl.h"
#include "presentation/StageItemBgPrefabCtrl.h"

using engine::GameObject;

namespace BattleViewTemplates {

namespace {

// Builds a bare object of the given name with one component T. The name is captured by value
// because the builder outlives the loop that passes it.
template <class T>
void RegisterWith(const std::string& name) {
    engine::Templates::Register(name, [name] {
        GameObject* root = GameObject::Create(name);
        root->AddComponent<T>();
        return root;
    });
}

}  // namespace

void Register() {
    // The callback gives each unit its visual, so the battle code needs no knowledge of the render
    // helper's type.
    BattleTemplates::Register(
        [](GameObject* unit) -> SceneItemVisual* { return unit->AddComponent<SceneItemRenderHelperCtrl>(); });
    for (const std::string& name : BattleTemplates::BackgroundNames())
        RegisterWith<StageItemBgPrefabCtrl>(name);
    for (const std::string& name : BattleTemplates::EffectNames())
        RegisterWith<ParticleItemCtrl>(name);
    for (const std::string& name : BattleTemplates::RendererNames())
        engine::Templates::Register(name, [name] { return SceneItemPrefabCtrl::BuildTemplate(name); });
    for (const std::string& name : BattleTemplates::FrameSheetNames())
        engine::Templates::Register(name, [name] { return SceneItemPixelSpriteCtrl::BuildTemplate(name); });
    for (const std::string& name : BattleTemplates::SheetNames())
        engine::Templates::Register(name, [name] { return SceneItemSpriteCtrl::BuildTemplate(name); });
    for (const std::string& name : BattleTemplates::ProjectileNames()) {
        // The existing builder is fetched before the name is registered again and is kept by value
        // in the new one. Looking it up inside the new builder would find that builder itself and
        // recurse without end.
        engine::Templates::Builder built = engine::Templates::Find(name);
        if (!built) continue;
        engine::Templates::Register(name, [built, name] {
            GameObject* root = built();
            // The object is returned even when it has no projectile component or sprite renderer;
            // it then merely lacks the art.
            auto* projectile = root != nullptr ? root->GetComponent<ProjectileCtrl>() : nullptr;
            if (projectile != nullptr && projectile->SpriteRenderer != nullptr)
                projectile->SpriteRenderer->AddComponent<engine::anim::ArmatureRenderer>()->SetData(
                    SceneItemPrefabCtrl::LoadArt(name));
            return root;
        });
    }
}

}  // namespace BattleViewTemplates
