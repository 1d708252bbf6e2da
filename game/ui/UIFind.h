/*
 * Null-tolerant lookups of UI nodes by path: a missing root, child or component turns a read into
 * null, false or an empty string, and a write into nothing. Child does the search, Get adds the
 * component lookup, and the text helpers build on Get, so callers need no checks of their own.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace UIFind {

// The named child ("a/b" path) of `root`, or null.
inline engine::GameObject* Child(const engine::GameObject* root, std::string_view path) {
    return root != nullptr ? root->Find(path) : nullptr;
}

// A component of the named child, or null.
template <class T>
T* Get(const engine::GameObject* root, std::string_view path) {
    engine::GameObject* o = Child(root, path);
    return o != nullptr ? o->GetComponent<T>() : nullptr;
}

inline void Show(const engine::GameObject* root, std::string_view path, bool active) {
    if (engine::GameObject* o = Child(root, path)) o->SetActive(active);
}

inline bool Shown(const engine::GameObject* root, std::string_view path) {
    engine::GameObject* o = Child(root, path);
    return o != nullptr && o->ActiveSelf();
}

inline void SetText(const engine::GameObject* root, std::string_view path, std::string text) {
    if (auto* t = Get<engine::Text>(root, path)) t->SetText(std::move(text));
}

// An absent label and an empty one give the same empty string.
inline std::string TextOf(const engine::GameObject* root, std::string_view path) {
    auto* t = Get<engine::Text>(root, path);
    return t != nullptr ? t->GetText() : std::string();
}

}  // namespace UIFind
