#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonValue.h"
#include "engine/render/Sprite.h"

namespace engine {

class Component;
class GameObject;

// What a template's names bind to: handler names (a button's "onClick", a toggle's
// "onValueChanged") and the named children the class expects ("a/b" paths from the root).
struct UIBindings {
    std::map<std::string, std::function<void()>, std::less<>> handlers;
    std::vector<std::string> refs;
};

// The classes a template's root may name ("class"): how to add it and its binding table for that
// instance. Window and widget classes register here.
class UIClasses {
public:
    struct Entry {
        std::function<Component*(GameObject*)> add;
        std::function<UIBindings(Component*)> bindings;
    };
    // Reads the fields a node's "components" entry gives; returns what is wrong.
    using Configure = std::function<std::vector<std::string>(Component*, const json::Value&)>;
    static void Register(const std::string& name, Entry entry);
    // A class T added as a component and bound through its static `T::Bindings(T*)`.
    template <class T>
    static void RegisterComponent(const std::string& name) {
        Register(name, {[](auto* o) -> Component* { return o->template AddComponent<T>(); },
                        [](Component* c) { return T::Bindings(dynamic_cast<T*>(c)); }});
    }
    static const Entry* Find(std::string_view name);
    static void RegisterConfigure(const std::string& name, Configure configure);
    static const Configure* FindConfigure(std::string_view name);
    static std::vector<std::string> Names();
};

// Sprites the templates name, registered by the art loader.
class UISprites {
public:
    static void Register(const std::string& name, Sprite sprite);
    static const Sprite* Find(std::string_view name);
    static void Clear();
};

// Window and widget templates as JSON documents ("ui/<name>.json" among the shipped assets):
//   {"class": "MessageWindowCtrl", "root": NODE}
//   NODE = {"name", "active", "rect": {"anchorMin", "anchorMax", "pivot", "pos", "size", "rotation"},
//           "image": {"sprite", "color", "type": simple|sliced|filled, "border", "fill", "fillAmount",
//                     "fillOrigin", "preserveAspect", "raycast"},
//           "text": {"text", "font", "size", "color", "align", "wrap", "bestFit", "minSize"},
//           "button": {"onClick"}, "toggle": {"onValueChanged", "isOn"}, "inputField": {"limit"},
//           "scroll": {"horizontal", "vertical", "content"}, "mask": true,
//           "group": {"alpha", "interactable", "blocksRaycasts"},
//           "layout": {"type": horizontal|vertical|grid, "spacing", "padding", "fit", "centre",
//           "centreAlong", "cell", "columns"}, "shiny": true, "components": [{"class", FIELDS...}...],
//           "children": [NODE...]}
// A node's "components" adds registered classes to that node, each configured from its own fields
// and with its named children looked up from that node.
// Colours are "#rrggbb" or "#rrggbbaa". Building checks every name: an unknown class, handler,
// sprite, font file or missing named child is an error and nothing is left built.
class UITemplate {
public:
    struct Result {
        GameObject* root = nullptr;
        std::vector<std::string> errors;
        bool Ok() const { return root != nullptr && errors.empty(); }
    };
    // Largest template file accepted, and its deepest nesting.
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr std::size_t kMaxDepth = 64;

    static Result Build(const json::Value& doc, GameObject* parent);
    static Result BuildText(std::string_view text, GameObject* parent);
    // Reads "ui/<name>.json" and builds it; a failure is logged with every error.
    static Result Load(std::string_view name, GameObject* parent);
    // Whether a font name resolves to a shipped face ("display", "text" or a file in fonts/).
    static std::function<bool(std::string_view)> fontExists;
};

}  // namespace engine
