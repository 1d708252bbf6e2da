#pragma once

#include <string>

namespace engine {
class GameObject;
}

// The small icon-and-count entry of a reward list (mission rewards, crate contents), built from the
// template "ui/RewardEntry.json".
namespace RewardItemView {

// The icon sprite of an item kind ("" for a kind without one).
std::string IconName(int itemId);
// Shows the icon of `itemId` on the image of `target` (its sprite when registered, else a colour
// that tells the kinds apart).
void SetIcon(engine::GameObject* target, int itemId);
engine::GameObject* Create(engine::GameObject* parent, int itemId, int count, bool showCount);

}  // namespace RewardItemView
