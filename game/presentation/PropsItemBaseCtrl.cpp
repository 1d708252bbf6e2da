/*
 * Helpers for battlefield art: a prop picks its look and height when it starts, an armature's
 * meshes give way to plain sprites, and a child path is turned into line segments. Optimize
 * creates the sprite renderers but leaves their order alone, so RefreshOrder has to run after it
 * for them to get orderInLayer.
 */
#include "presentation/PropsItemBaseCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "presentation/ViewRandom.h"

void PropsItemBaseCtrl::Start() {
    if (propsSet1.empty()) return;
    const engine::Sprite& picked =
        propsSet1[static_cast<std::size_t>(ViewRandom::Range(static_cast<int>(propsSet1.size())))];
    if (Sprite != nullptr) Sprite->sprite = picked;
    // Sprites with other names stay at the origin of their parent. A pit adds its draw to -0.6, so
    // a draw of 0.9 puts it at 0.3.
    engine::Vector3 place{0.0f, 0.0f, 0.0f};
    if (picked.name == "barrel")
        place.y = 2.5f;
    else if (picked.name == "pit_1" || picked.name == "pit_2" || picked.name == "pit_3")
        place.y = -0.6f + ViewRandom::Range(1.8f);
    GetTransform().localPosition = place;
}

const engine::Sprite* ArmatureOptimizer::GetSprite(const std::string& name) const {
    for (const engine::Sprite& s : sprites)
        if (s.name == name) return &s;
    return nullptr;
}

void ArmatureOptimizer::Optimize() {
    const std::vector<engine::GameObject*> children = GetGameObject()->Children();
    for (engine::GameObject* child : children) {
        const engine::Sprite* sprite = GetSprite(child->name);
        if (sprite == nullptr) continue;
        // The holder goes under the matched child, not under this object, so it follows that
        // child's movement.
        engine::GameObject* holder = engine::GameObject::Create("Sprite", child);
        holder->transform.localPosition = {0.0f, 0.0f, 0.0f};
        holder->transform.localScale = {1.0f, 1.0f, 1.0f};
        holder->transform.localRotationZ = 0.0f;
        holder->AddComponent<engine::SpriteRenderer>()->sprite = *sprite;
        if (auto* mesh = child->GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
    }
}

void ArmatureOptimizer::RefreshOrder() {
    for (engine::SpriteRenderer* r : GetGameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        r->sortingOrder = orderInLayer;
}

std::vector<std::pair<engine::Vector3, engine::Vector3>> DrawGizmoLines::Lines() const {
    std::vector<std::pair<engine::Vector3, engine::Vector3>> lines;
    const std::vector<engine::GameObject*>& children = GetGameObject()->Children();
    // Adding to i instead of subtracting from the unsigned size keeps an empty list from wrapping
    // around. Four children give three segments; one or none gives no segment.
    for (std::size_t i = 0; i + 1 < children.size(); ++i)
        lines.emplace_back(children[i]->transform.Position(), children[i + 1]->transform.Position());
    return lines;
}
