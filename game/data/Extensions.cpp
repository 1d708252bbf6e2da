/*
 * Searches a subtree recursively, letting Find try a parent's own level before descending; a null
 * parent yields null.
 */
#include "data/Extensions.h"

engine::GameObject* Extensions::FindDeepChild(const engine::GameObject* parent, std::string_view aName) {
    if (parent == nullptr) return nullptr;
    if (engine::GameObject* direct = parent->Find(aName)) return direct;
    for (const engine::GameObject* child : parent->Children()) {
        if (engine::GameObject* found = FindDeepChild(child, aName)) return found;
    }
    return nullptr;
}
