#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

// Named factories of GameObject trees (the game's prefabs). A builder makes the tree with
// GameObject::Create and AddComponent and returns its root; the components wake only when the
// whole tree is made, as a copy made in one piece would.
class Templates {
public:
    using Builder = std::function<GameObject*()>;

    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    // The builder registered under `name`, or an empty one; lets a later layer dress a template.
    static Builder Find(const std::string& name);
    static void Clear();
};

// A fresh copy of the template under `parent` (or a root), named like the template and keeping
// the builder's local placement. An unknown template logs an error and returns null.
GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr);

}  // namespace engine
