/*
 * Stores template builders by name and turns them into object trees on request. Instantiate runs a
 * builder inside a BeginBuild and EndBuild pair, so the components it makes wake only after the
 * tree has been named and parented. The registry is a function-local static, built on first use
 * and emptied by Clear.
 */
#include "engine/core/Templates.h"

#include <map>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
std::map<std::string, Templates::Builder, std::less<>>& Builders() {
    static std::map<std::string, Templates::Builder, std::less<>> builders;
    return builders;
}
}  // namespace

void Templates::Register(const std::string& name, Builder builder) {
    if (!builder) {
        Log::Error("Templates::Register: template \"" + name + "\" has no builder");
        return;
    }
    Builders()[name] = std::move(builder);
}

bool Templates::Has(const std::string& name) {
    return Builders().contains(name);
}

// Returns a copy, so the caller can register a wrapper under the same name and still call the
// earlier builder from it.
Templates::Builder Templates::Find(const std::string& name) {
    auto it = Builders().find(name);
    return it != Builders().end() ? it->second : Builder();
}

void Templates::Clear() {
    Builders().clear();
}

GameObject* Instantiate(const std::string& templateName, GameObject* parent) {
    auto it = Builders().find(templateName);
    if (it == Builders().end()) {
        Log::Error("Instantiate: no template named \"" + templateName + "\"");
        return nullptr;
    }
    if (parent != nullptr && !parent->IsAlive()) {
        Log::Error("Instantiate: parent of \"" + templateName + "\" is destroyed");
        return nullptr;
    }
    Templates::Builder builder = it->second;  // a copy: the builder may register templates
    std::size_t mark = detail::World::BeginBuild();
    GameObject* root = builder();
    if (root != nullptr && root->IsAlive()) {
        root->name = templateName;
        // Passing false keeps the local placement set by the builder. This happens before
        // EndBuild, so Awake already sees the final parent.
        if (root->Parent() != parent) root->SetParent(parent, false);
    } else {
        Log::Error("Instantiate: template \"" + templateName + "\" built nothing");
        root = nullptr;
    }
    // Also runs when the builder failed, because each BeginBuild must be matched or later
    // components would stay staged.
    detail::World::EndBuild(mark);
    return root;
}

}  // namespace engine
