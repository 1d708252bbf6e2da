#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplate.h"

// Fills a class's binding table and, for a built instance, its fields in one list: every named
// child is both listed for the template check and, on a live instance, taken into its field.
// `root` is null when only the names are wanted (the check asks with no instance).
class WindowBindings {
public:
    // Paths are read under `prefix` (e.g. "Panel/").
    explicit WindowBindings(engine::GameObject* root, std::string prefix = "")
        : _root(root), _prefix(std::move(prefix)) {}

    // The child at `path`.
    WindowBindings& Obj(const char* path, engine::GameObject*& out) {
        const std::string full = _prefix + path;
        _b.refs.push_back(full);
        out = _root != nullptr ? _root->Find(full) : nullptr;
        return *this;
    }
    // A component of the child at `path`.
    template <class T>
    WindowBindings& Get(const char* path, T*& out) {
        const std::string full = _prefix + path;
        _b.refs.push_back(full);
        engine::GameObject* o = _root != nullptr ? _root->Find(full) : nullptr;
        out = o != nullptr ? o->GetComponent<T>() : nullptr;
        return *this;
    }
    template <class T>
    void Ref(const char* path, T*& field) {
        Get(path, field);
    }
    // A toggle; its child "Checkmark", when present, shows while it is on.
    WindowBindings& Toggle(const char* path, engine::Toggle*& out) {
        Get(path, out);
        if (out != nullptr)
            if (engine::GameObject* mark = out->GetGameObject()->Find("Checkmark")) {
                out->graphic = mark;
                mark->SetActive(out->IsOn());
            }
        return *this;
    }
    // A text field drawn by its children "Text" and "Placeholder" (when present).
    WindowBindings& Field(const char* path, engine::InputField*& out) {
        Get(path, out);
        if (out != nullptr) {
            engine::GameObject* o = out->GetGameObject();
            if (engine::GameObject* t = o->Find("Text")) out->textComponent = t->GetComponent<engine::Text>();
            if (engine::GameObject* p = o->Find("Placeholder"))
                out->placeholder = p->GetComponent<engine::Text>();
        }
        return *this;
    }
    // One choice among the toggles: the group lives on the first toggle's parent.
    WindowBindings& Group(std::initializer_list<engine::Toggle*> toggles) {
        engine::ToggleGroup* group = nullptr;
        for (engine::Toggle* t : toggles) {
            if (t == nullptr) continue;
            if (group == nullptr) {
                engine::GameObject* host = t->GetGameObject()->Parent();
                if (host == nullptr) return *this;
                group = host->AddComponent<engine::ToggleGroup>();
            }
            t->SetGroup(group);
        }
        return *this;
    }
    WindowBindings& On(const char* handler, std::function<void()> fn) {
        _b.handlers[handler] = _root != nullptr ? std::move(fn) : [] {};
        return *this;
    }

    // A widget class on a named child of a template (only a template's root names a class): the
    // component is added there and bound like a root, its names listed under the child's path.
    template <class T>
    void Child(const char* path, T*& field) {
        const std::string full = _prefix + path;
        _b.refs.push_back(full);
        engine::GameObject* o = _root != nullptr ? _root->Find(full) : nullptr;
        T* c = nullptr;
        if (o != nullptr) {
            c = o->GetComponent<T>();
            if (c == nullptr) c = o->AddComponent<T>();
            field = c;
        }
        WindowBindings sub(o);
        T::Bind(sub, c);
        for (std::string& r : sub._b.refs)
            _b.refs.push_back(full + "/" + r);
        for (auto& [name, f] : sub._b.handlers)
            _b.handlers.emplace(name, std::move(f));
    }

    engine::UIBindings Done() { return std::move(_b); }

private:
    engine::GameObject* _root;
    std::string _prefix;
    engine::UIBindings _b;
};

// Registers a window or widget class that templates name: its component and its binding table,
// either `T::Bind(WindowBindings&, T*)` or `T::Bindings(T*)`.
template <class T>
void RegisterWindowClass(const char* name) {
    engine::UIClasses::Register(
        name, {[](engine::GameObject* o) -> engine::Component* { return o->AddComponent<T>(); },
               [](engine::Component* c) {
                   T* self = dynamic_cast<T*>(c);
                   if constexpr (requires(WindowBindings& b) { T::Bind(b, self); }) {
                       WindowBindings b(self != nullptr ? self->GetGameObject() : nullptr);
                       T::Bind(b, self);
                       return b.Done();
                   } else {
                       return T::Bindings(self);
                   }
               }});
}
