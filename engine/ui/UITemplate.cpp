/*
 * Builds a tree of GameObjects from a JSON template and hooks it to registered C++ classes. Load
 * finds and parses the file, or takes the parsed document from a cache, and hands it to Build;
 * BuildText does the same for text in memory. Build first has Builder::Node create the tree
 * recursively while noting work that needs names, then attaches the root class, the node
 * components, the handlers and the scroll contents, in that order. Problems are collected rather
 * than thrown, and one is enough for Build to destroy the tree. Classes and sprites must be
 * registered beforehand.
 */
#include "engine/ui/UITemplate.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

// Optional check on font names; while it is empty, names are accepted as they come.
std::function<bool(std::string_view)> UITemplate::fontExists;

namespace {

// A static inside the function is made at first use, so registration from another file's static
// initialiser finds the map ready. std::less<> lets Find search by string_view without building a
// string.
std::map<std::string, UIClasses::Entry, std::less<>>& ClassMap() {
    static std::map<std::string, UIClasses::Entry, std::less<>> m;
    return m;
}
std::map<std::string, UIClasses::Configure, std::less<>>& ConfigureMap() {
    static std::map<std::string, UIClasses::Configure, std::less<>> m;
    return m;
}
std::map<std::string, Sprite, std::less<>>& SpriteMap() {
    static std::map<std::string, Sprite, std::less<>> m;
    return m;
}

// State of one Build call. Node fills the lists while it walks the document, and Build works them
// off afterwards, when names can be resolved against the finished tree.
struct Builder {
    std::vector<std::string> errors;
    UIBindings bindings;
    // Handlers are bound once the class's table is known, after the tree exists.
    std::vector<std::pair<Button*, std::string>> clicks;
    std::vector<std::pair<Toggle*, std::string>> toggles;
    std::vector<std::pair<ScrollRect*, std::string>> scrollContents;
    struct NodeComponent {
        GameObject* node;
        std::string path;
        // Points into the document, which therefore has to stay alive and in place until Build
        // returns.
        const json::Value* fields;
    };
    std::vector<NodeComponent> components;

    void Error(const std::string& path, const std::string& what) { errors.push_back(path + ": " + what); }

    // An absent value gives the fallback silently, a malformed one gives it with an error. `key`
    // serves the message alone.
    Vector2 Vec(const json::Value* v, Vector2 fallback, const std::string& path, const char* key) {
        if (v == nullptr) return fallback;
        if (!v->IsArray() || v->Size() != 2 || !v->At(0).IsNumber() || !v->At(1).IsNumber()) {
            Error(path, std::string("\"") + key + "\" must be [x, y]");
            return fallback;
        }
        return {v->At(0).AsFloat(), v->At(1).AsFloat()};
    }
    // Unlike in Vec, a value of the wrong type is taken as absent, with no error; Flag and Str do
    // likewise.
    float Num(const json::Value& o, const char* key, float fallback) {
        const json::Value* v = o.Find(key);
        return v != nullptr && v->IsNumber() ? v->AsFloat() : fallback;
    }
    bool Flag(const json::Value& o, const char* key, bool fallback) {
        const json::Value* v = o.Find(key);
        return v != nullptr && v->IsFlag() ? v->AsFlag() : fallback;
    }
    // Absent, mistyped and empty strings come out the same, so callers treat an empty result as
    // not given.
    std::string Str(const json::Value& o, const char* key) {
        const json::Value* v = o.Find(key);
        return v != nullptr && v->IsString() ? v->DecodedString() : std::string();
    }
    Color Col(const json::Value& o, const std::string& path, Color fallback) {
        const json::Value* v = o.Find("color");
        if (v == nullptr) return fallback;
        const std::string s = v->IsString() ? std::string(v->AsString()) : std::string();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length is tested as well because sscanf would accept shorter groups and ignore
        // trailing text. "#ff8000" gives 255, 128, 0 and the preset alpha 255, so 1, 0.502, 0, 1.
        const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
                        (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
        if (!ok) {
            Error(path, "colour \"" + s + "\" is not #rrggbb or #rrggbbaa");
            return fallback;
        }
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // Creates the object for `n`, adds the components its keys ask for, then recurses into the
    // children. Returns null just when `n` is no object; other faults are recorded and the walk
    // goes on, so one run can report many of them.
    GameObject* Node(const json::Value& n, GameObject* parent, const std::string& parentPath) {
        if (!n.IsObject()) {
            Error(parentPath, "a node must be an object");
            return nullptr;
        }
        const std::string name = Str(n, "name");
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // An unnamed node is still created, so that errors below it are found too; the recorded
        // error makes Build discard the tree later.
        if (name.empty()) Error(path, "a node needs a name");
        GameObject* o = GameObject::Create(name.empty() ? "Unnamed" : name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        if (const json::Value* r = n.Find("rect")) {
            if (r->IsString() && r->AsString() == "stretch") {
                rt->Stretch();
            } else if (r->IsObject()) {
                rt->anchorMin = Vec(r->Find("anchorMin"), rt->anchorMin, path, "anchorMin");
                rt->anchorMax = Vec(r->Find("anchorMax"), rt->anchorMax, path, "anchorMax");
                rt->pivot = Vec(r->Find("pivot"), rt->pivot, path, "pivot");
                rt->anchoredPosition = Vec(r->Find("pos"), rt->anchoredPosition, path, "pos");
                rt->sizeDelta = Vec(r->Find("size"), rt->sizeDelta, path, "size");
                rt->rotation = Num(*r, "rotation", 0.0f);
            } else {
                Error(path, "\"rect\" must be an object or \"stretch\"");
            }
        }
        if (const json::Value* g = n.Find("group"); g != nullptr && g->IsObject()) {
            auto* cg = o->AddComponent<CanvasGroup>();
            cg->alpha = Num(*g, "alpha", 1.0f);
            cg->interactable = Flag(*g, "interactable", true);
            cg->blocksRaycasts = Flag(*g, "blocksRaycasts", true);
        }
        if (const json::Value* im = n.Find("image"); im != nullptr && im->IsObject()) {
            auto* img = o->AddComponent<Image>();
            img->color = Col(*im, path, Color::White());
            img->raycastTarget = Flag(*im, "raycast", true);
            img->preserveAspect = Flag(*im, "preserveAspect", false);
            // The sprite is copied into the image, so registering another one under the same name
            // later doesn't change this image.
            if (const std::string s = Str(*im, "sprite"); !s.empty()) {
                if (const Sprite* sp = UISprites::Find(s))
                    img->sprite = *sp;
                else
                    Error(path, "sprite \"" + s + "\" does not exist");
            }
            const std::string type = Str(*im, "type");
            if (type == "sliced")
                img->type = Image::Type::Sliced;
            else if (type == "filled")
                img->type = Image::Type::Filled;
            else if (!type.empty() && type != "simple")
                Error(path, "image type \"" + type + "\" is unknown");
            if (const json::Value* b = im->Find("border"); b != nullptr && b->IsArray() && b->Size() == 4)
                img->border = {b->At(0).AsFloat(), b->At(1).AsFloat(), b->At(2).AsFloat(),
                               b->At(3).AsFloat()};
            const std::string fill = Str(*im, "fill");
            if (fill == "vertical")
                img->fillMethod = Image::FillMethod::Vertical;
            else if (fill == "radial")
                img->fillMethod = Image::FillMethod::Radial360;
            img->fillAmount = Num(*im, "fillAmount", 1.0f);
            img->fillOrigin = static_cast<int>(Num(*im, "fillOrigin", 0.0f));
        }
        if (const json::Value* t = n.Find("text"); t != nullptr && t->IsObject()) {
            auto* tx = o->AddComponent<Text>();
            tx->SetText(Str(*t, "text"));
            const std::string font = Str(*t, "font");
            if (!font.empty()) {
                // The font is set even when the check fails; the error is what stops the template.
                if (UITemplate::fontExists && !UITemplate::fontExists(font))
                    Error(path, "font \"" + font + "\" does not exist");
                tx->SetFont(font);
            }
            // Sizes are cut to whole numbers, so 24.9 becomes 24, and SetFontSize raises anything
            // below 1 to 1.
            tx->SetFontSize(static_cast<int>(Num(*t, "size", 24.0f)));
            tx->color = Col(*t, path, Color::White());
            tx->SetWrap(Flag(*t, "wrap", true));
            if (Flag(*t, "bestFit", false)) tx->SetBestFit(true, static_cast<int>(Num(*t, "minSize", 10.0f)));
            // Same order as TextAnchor, since the index is cast to it: "MiddleRight" is found at
            // 5. A new anchor has to be added in both places and in the loop's bound.
            static const char* kAnchors[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                             "MiddleLeft", "MiddleCenter", "MiddleRight",
                                             "LowerLeft",  "LowerCenter",  "LowerRight"};
            if (const std::string a = Str(*t, "align"); !a.empty()) {
                bool found = false;
                for (int i = 0; i < 9; ++i)
                    if (a == kAnchors[i]) {
                        tx->SetAlignment(static_cast<TextAnchor>(i));
                        found = true;
                    }
                if (!found) Error(path, "alignment \"" + a + "\" is unknown");
            }
        }
        if (const json::Value* b = n.Find("button"); b != nullptr && b->IsObject()) {
            auto* btn = o->AddComponent<Button>();
            if (const std::string h = Str(*b, "onClick"); !h.empty()) clicks.emplace_back(btn, h);
        }
        if (const json::Value* tg = n.Find("toggle"); tg != nullptr && tg->IsObject()) {
            auto* t = o->AddComponent<Toggle>();
            t->SetIsOn(Flag(*tg, "isOn", false), false);
            if (const std::string h = Str(*tg, "onValueChanged"); !h.empty()) toggles.emplace_back(t, h);
        }
        if (const json::Value* f = n.Find("inputField"); f != nullptr && f->IsObject()) {
            auto* field = o->AddComponent<InputField>();
            field->characterLimit = static_cast<int>(Num(*f, "limit", 0.0f));
        }
        if (Flag(n, "mask", false)) o->AddComponent<RectMask2D>();
        if (const json::Value* s = n.Find("scroll"); s != nullptr && s->IsObject()) {
            auto* sr = o->AddComponent<ScrollRect>();
            // Defaults to off, unlike ScrollRect's own field, so a template without the key
            // scrolls vertically.
            sr->horizontal = Flag(*s, "horizontal", false);
            sr->vertical = Flag(*s, "vertical", true);
            scrollContents.emplace_back(sr, Str(*s, "content"));
        }
        if (const json::Value* l = n.Find("layout"); l != nullptr && l->IsObject()) {
            const std::string type = Str(*l, "type");
            LayoutGroup* g = nullptr;
            if (type == "horizontal")
                g = o->AddComponent<HorizontalLayoutGroup>();
            else if (type == "vertical")
                g = o->AddComponent<VerticalLayoutGroup>();
            else if (type == "grid") {
                auto* grid = o->AddComponent<GridLayoutGroup>();
                grid->cellSize = Vec(l->Find("cell"), grid->cellSize, path, "cell");
                grid->cellSpacing = Vec(l->Find("cellSpacing"), grid->cellSpacing, path, "cellSpacing");
                grid->columns = static_cast<int>(Num(*l, "columns", 0.0f));
                g = grid;
            } else {
                Error(path, "layout type \"" + type + "\" is unknown");
            }
            if (g != nullptr) {
                g->spacing = Num(*l, "spacing", 0.0f);
                g->fitContent = Flag(*l, "fit", false);
                g->centreAcross = Flag(*l, "centre", false);
                if (const json::Value* p = l->Find("padding"); p != nullptr && p->IsArray() && p->Size() == 4)
                    g->padding = {p->At(0).AsFloat(), p->At(1).AsFloat(), p->At(2).AsFloat(),
                                  p->At(3).AsFloat()};
            }
        }
        if (Flag(n, "shiny", false)) o->AddComponent<UIShiny>();
        // Just noted here, with the node and its path; a parent's entries come before those of its
        // children, as the recursion follows.
        if (const json::Value* cs = n.Find("components")) {
            if (!cs->IsArray())
                Error(path, "\"components\" must be an array");
            else
                for (const json::Value& c : cs->Elements())
                    components.push_back({o, path, &c});
        }
        if (const json::Value* c = n.Find("children")) {
            if (!c->IsArray())
                Error(path, "\"children\" must be an array");
            else
                for (const json::Value& child : c->Elements())
                    Node(child, o, path);
        }
        // Done after the subtree is built. Node components noted above are added later still, so
        // they arrive on an object that is already inactive.
        if (const json::Value* a = n.Find("active"); a != nullptr && a->IsFlag() && !a->AsFlag())
            o->SetActive(false);
        return o;
    }
};

}  // namespace

// A second entry under the same name replaces the first in the same map node, so pointers from
// Find then see the new one.
void UIClasses::Register(const std::string& name, Entry entry) {
    ClassMap()[name] = std::move(entry);
}

const UIClasses::Entry* UIClasses::Find(std::string_view name) {
    auto it = ClassMap().find(name);
    return it != ClassMap().end() ? &it->second : nullptr;
}

void UIClasses::RegisterConfigure(const std::string& name, Configure configure) {
    ConfigureMap()[name] = std::move(configure);
}

const UIClasses::Configure* UIClasses::FindConfigure(std::string_view name) {
    auto it = ConfigureMap().find(name);
    return it != ConfigureMap().end() ? &it->second : nullptr;
}

std::vector<std::string> UIClasses::Names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : ClassMap())
        out.push_back(k);
    return out;
}

void UISprites::Register(const std::string& name, Sprite sprite) {
    SpriteMap()[name] = std::move(sprite);
}

const Sprite* UISprites::Find(std::string_view name) {
    auto it = SpriteMap().find(name);
    return it != SpriteMap().end() ? &it->second : nullptr;
}

// Pointers from Find dangle after this; images built from templates hold their own copies.
void UISprites::Clear() {
    SpriteMap().clear();
}

// Returns either a complete tree or errors and no tree. The order of the steps matters: handler
// names need the root class's bindings, and child names need the finished tree.
UITemplate::Result UITemplate::Build(const json::Value& doc, GameObject* parent) {
    Result result;
    Builder b;
    const json::Value* rootNode = doc.IsObject() ? doc.Find("root") : nullptr;
    if (rootNode == nullptr) {
        result.errors.push_back("the document has no \"root\" node");
        return result;
    }
    GameObject* root = b.Node(*rootNode, parent, "");
    const std::string cls = doc.Find("class") != nullptr && doc.Get("class").IsString()
                                ? std::string(doc.Get("class").AsString())
                                : std::string();
    if (!cls.empty() && root != nullptr) {
        if (const UIClasses::Entry* e = UIClasses::Find(cls)) {
            // `add` may be unset for the root class, in which case `bindings` gets null; a node
            // component without `add` is reported as unknown instead.
            Component* c = e->add ? e->add(root) : nullptr;
            if (e->bindings) b.bindings = e->bindings(c);
        } else {
            b.Error(root->name, "class \"" + cls + "\" is unknown");
        }
    }
    // Node components once the whole tree exists, so their named children can be found.
    for (const Builder::NodeComponent& nc : b.components) {
        const std::string name = nc.fields->IsObject() ? b.Str(*nc.fields, "class") : std::string();
        const UIClasses::Entry* e = name.empty() ? nullptr : UIClasses::Find(name);
        if (e == nullptr || !e->add) {
            b.Error(nc.path, "component class \"" + name + "\" is unknown");
            continue;
        }
        Component* c = e->add(nc.node);
        // Configured after `add`, since it needs the component, and given the whole JSON object,
        // "class" key included.
        if (const UIClasses::Configure* configure = UIClasses::FindConfigure(name))
            for (const std::string& err : (*configure)(c, *nc.fields))
                b.Error(nc.path, name + ": " + err);
        // Searched from the node that carries the component, whereas the root class's refs are
        // searched from the root.
        if (e->bindings)
            for (const std::string& ref : e->bindings(c).refs)
                if (nc.node->Find(ref) == nullptr)
                    b.Error(nc.path, name + ": named child \"" + ref + "\" does not exist");
    }
    for (auto& [button, name] : b.clicks) {
        // Handlers come from the root class's table alone, so without a class a named handler ends
        // in an error.
        auto it = b.bindings.handlers.find(name);
        if (it == b.bindings.handlers.end()) {
            b.Error(button->GetGameObject()->name,
                    "handler \"" + name + "\" is not in " +
                        (cls.empty() ? "any binding table" : cls + "'s binding table"));
            continue;
        }
        button->onClick.Add(it->second);
    }
    for (auto& [toggle, name] : b.toggles) {
        auto it = b.bindings.handlers.find(name);
        if (it == b.bindings.handlers.end()) {
            b.Error(toggle->GetGameObject()->name, "handler \"" + name + "\" is not in the binding table");
            continue;
        }
        // The handler takes no argument, so the new value is dropped. It is copied because `b` and
        // its table go away when Build returns.
        auto fn = it->second;
        toggle->onValueChanged.Add([fn](bool) { fn(); });
    }
    for (auto& [scroll, content] : b.scrollContents) {
        // A scroll without a content name is left as it was created; a given name is searched from
        // the scroll object itself.
        if (scroll == nullptr || content.empty()) continue;
        GameObject* c = scroll->GetGameObject()->Find(content);
        if (c == nullptr)
            b.Error(scroll->GetGameObject()->name, "scroll content \"" + content + "\" does not exist");
        else
            scroll->content = c->GetComponent<RectTransform>();
    }
    if (root != nullptr)
        for (const std::string& ref : b.bindings.refs)
            if (root->Find(ref) == nullptr) b.Error(root->name, "named child \"" + ref + "\" does not exist");
    result.errors = std::move(b.errors);
    // A single error discards the whole tree and leaves `result.root` unset, so a caller sees no
    // half-bound object.
    if (!result.errors.empty()) {
        if (root != nullptr) Destroy(root);
        return result;
    }
    result.root = root;
    return result;
}

namespace {

// The template document of `text`, or none with the reason in `errors`.
std::shared_ptr<const json::Value> ParseTemplate(std::string_view text, std::vector<std::string>& errors) {
    json::ParseOptions options;
    options.maxBytes = UITemplate::kMaxBytes;
    // Bounding the depth also bounds how far Node recurses, as each level of children nests deeper
    // in the document.
    options.maxDepth = UITemplate::kMaxDepth;
    json::ParseResult parsed = json::Parse(text, options);
    if (!parsed) {
        errors.push_back("does not parse at byte " + std::to_string(parsed.offset) + ": " + parsed.error);
        return nullptr;
    }
    return std::make_shared<const json::Value>(std::move(parsed.value));
}

}  // namespace

// Errors are returned and not logged, whereas Load logs its own. Build's result replaces `r`,
// which is still without errors at that point.
UITemplate::Result UITemplate::BuildText(std::string_view text, GameObject* parent) {
    Result r;
    if (std::shared_ptr<const json::Value> doc = ParseTemplate(text, r.errors)) r = Build(*doc, parent);
    return r;
}

namespace {

// A template file parsed once: lists build the same item template dozens of times per opening.
// Kept by the file found and its write time, so a changed or replaced file is read again.
struct ParsedFile {
    // Compared for equality, not for age, so a file put back with an older time is read again as
    // well.
    std::filesystem::file_time_type written;
    std::shared_ptr<const json::Value> doc;
};

std::map<std::string, ParsedFile, std::less<>>& ParsedFiles() {
    static std::map<std::string, ParsedFile, std::less<>> m;
    return m;
}

}  // namespace

UITemplate::Result UITemplate::Load(std::string_view name, GameObject* parent) {
    const std::string file = "ui/" + std::string(name) + ".json";
    Result r;
    // Holds its own share of the document, so Build's pointers into it stay valid even if a nested
    // Load replaces the cache entry.
    std::shared_ptr<const json::Value> doc;
    std::optional<std::filesystem::path> path = Storage::FindAsset(file);
    std::error_code ec;
    // Taken before the text is read: if the file changes in between, the stored time no longer
    // matches and the next Load parses it again.
    const auto written =
        path ? std::filesystem::last_write_time(*path, ec) : std::filesystem::file_time_type{};
    // Without a path or a readable time the cache is left out, both here and when storing, and the
    // text is parsed on each call.
    if (path && !ec) {
        auto& parsed = ParsedFiles();
        if (auto it = parsed.find(path->string()); it != parsed.end() && it->second.written == written)
            doc = it->second.doc;
    }
    if (doc != nullptr) {
        r = Build(*doc, parent);
    } else if (auto text = Storage::ReadAssetText(file)) {
        if ((doc = ParseTemplate(*text, r.errors)) != nullptr) {
            // A document that failed to parse isn't stored, so its error is reported again on the
            // next Load. One that parses is stored before Build, whatever Build makes of it.
            if (path && !ec) ParsedFiles()[path->string()] = {written, doc};
            r = Build(*doc, parent);
        }
    } else {
        r.errors.push_back("the file is missing");
    }
    for (const std::string& e : r.errors)
        Log::Error("UI template \"" + file + "\": " + e);
    return r;
}

}  // namespace engine
