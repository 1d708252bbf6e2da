#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace UIInstance {

// A fresh copy of a UI template under `parent`: a template registered in code, else the document
// "ui/<name>.json". Null (logged) when neither exists or the document does not build.
engine::GameObject* Create(const std::string& name, engine::GameObject* parent);

}  // namespace UIInstance
