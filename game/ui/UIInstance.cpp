/*
 * Builds a UI object by name, trying the templates registered in code before the loader for
 * template documents.
 */
#include "ui/UIInstance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/UITemplate.h"

namespace UIInstance {

engine::GameObject* Create(const std::string& name, engine::GameObject* parent) {
    if (engine::Templates::Has(name)) return engine::Instantiate(name, parent);
    return engine::UITemplate::Load(name, parent).root;
}

}  // namespace UIInstance
