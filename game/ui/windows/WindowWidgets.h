#pragma once

#include <string>

namespace engine {
class GameObject;
class Image;
}  // namespace engine

// Small steps the windows share.
namespace WindowWidgets {

// Shows the named UI sprite in the image. A name with no sprite hides the image (logged once per
// name) rather than drawing a blank or stale picture. False when nothing is shown.
bool ShowSprite(engine::Image* image, const std::string& spriteName);

// Removes every child of the object.
void DestroyChildren(engine::GameObject* parent);

}  // namespace WindowWidgets
