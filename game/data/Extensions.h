#pragma once

#include <string_view>

#include "engine/core/GameObject.h"

namespace Extensions {

// The descendant of `parent` named `aName` (or reached by an "a/b" path), or null. Each level's
// direct children are tried before any grandchild, and subtrees in child order.
engine::GameObject* FindDeepChild(const engine::GameObject* parent, std::string_view aName);

}  // namespace Extensions
