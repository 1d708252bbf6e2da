#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UITemplate.h"

// Fills a class's binding table and, for a built instance, its fields: each named child is listed
// for the template check and taken from the tree when the instance exists (`root` null: only the
// names are listed, as the check asks with no instance).
class WindowBindings {
public:
    explicit WindowBindings(engine::GameObject* root) : _root(root) {}

    template <class T>
    void Ref(const char* path, T*& field) {
        _b.refs.emplace_back(path);
        if (_root == nullptr) return;
        engine::GameObject* o = _root->Find(path);
        field = o != nullptr ? o->GetComponent<T>() : nullptr;
    }
    void Obj(const char* path, engine::GameObject*& field) {
        _b.refs.emplace_back(path);
        if (_root != nullptr) field = _root->Find(path);
    }
    void On(const char* handler, std::function<void()> f) { _b.handlers[handler] = std::move(f); }

    // A widget class on a named child of a template (only a template's root names a class): the
    // component is added there and bound like a root, its names listed under the child's path.
    template <class T>
    void Child(const char* path, T*& field) {
        _b.refs.emplace_back(path);
        engine::GameObject* o = _root != nullptr ? _root->Find(path) : nullptr;
        T* c = nullptr;
        if (o != nullptr) {
            c = o->GetComponent<T>();
            if (c == nullptr) c = o->AddComponent<T>();
            field = c;
        }
        WindowBindings sub(o);
        T::Bind(sub, c);
        for (std::string& r : sub._b.refs)
            _b.refs.push_back(std::string(path) + "/" + r);
        for (auto& [name, f] : sub._b.handlers)
            _b.handlers.emplace(name, std::move(f));
    }

    engine::UIBindings Done() { return std::move(_b); }

private:
    engine::GameObject* _root;
    engine::UIBindings _b;
};

// Registers a window or widget class that templates name: its component and its binding table.
template <class T>
void RegisterWindowClass(const char* name) {
    engine::UIClasses::Register(
        name, {[](engine::GameObject* o) -> engine::Component* { return o->AddComponent<T>(); },
               [](engine::Component* c) {
                   T* self = dynamic_cast<T*>(c);
                   WindowBindings b(self != nullptr ? self->GetGameObject() : nullptr);
                   T::Bind(b, self);
                   return b.Done();
               }});
}
