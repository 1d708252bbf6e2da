/*
 * Fills a floating label and its optional icon, then starts a timer that hands the object back to
 * the scene controller. Without a controller the text is set but no return is scheduled.
 */
#include "presentation/RaisingTextPrefabCtrl.h"

#include "battle/SceneController.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Timers.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplate.h"

void RaisingTextPrefabCtrl::SetData(const std::string& text, engine::Color color, const std::string& iconName,
                                    float time) {
    if (Text != nullptr) {
        Text->SetText(text);
        Text->color = color;
        // Undoes the enlargement a previous use may have left, so SetAsBigger has an effect only
        // when called after SetData.
        Text->GetTransform().localScale = {1.0f, 1.0f, 1.0f};
    }
    if (Icon != nullptr) {
        Icon->GetGameObject()->SetActive(!iconName.empty());
        if (!iconName.empty()) {
            const engine::Sprite* sprite = engine::UISprites::Find(iconName);
            if (sprite != nullptr) Icon->sprite = *sprite;
        }
    }
    // The battle manager owns the wait, so the text goes back even if this object is hidden.
    SceneController* manager = SceneController::instance;
    if (manager == nullptr) return;
    // The timer can outlast this object, so it holds a reference that it checks on firing instead
    // of a bare pointer. The controller is looked up again then for the same reason.
    const engine::Ref<engine::GameObject> self = GetGameObject();
    engine::Timers::Register(
        time,
        [self] {
            engine::GameObject* alive = self.Get();
            if (alive != nullptr && SceneController::instance != nullptr)
                SceneController::instance->ReturnSceneItemUI(alive);
        },
        false, false, manager->GetGameObject());
}

void RaisingTextPrefabCtrl::SetAsBigger() {
    if (Text != nullptr) Text->GetTransform().localScale = {1.5f, 1.5f, 1.0f};
}
