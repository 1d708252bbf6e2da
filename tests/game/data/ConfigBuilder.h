/*
 * Tests assemble a configuration as a tree of groups and print it as JSON text. Items and raw
 * entries are parsed as they are added, but the tree is joined into one JSON value only when it is
 * built, so groups can be filled in any order before that. A document starts out with the fixed
 * top groups; a test then fills or removes them and asks for the text last. Most calls return a
 * reference to a group or to the document, so they can be chained.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <string_view>

#include "engine/json/JsonValue.h"

// Builds configuration documents in code: groups holding items and subgroups, under "ROOT".
namespace configtest {

// EXPECT_TRUE does not stop the test: bad JSON marks it as failed, and whatever value the parser
// left is still returned.
inline engine::json::Value ParseJson(std::string_view text) {
    auto parsed = engine::json::Parse(text);
    EXPECT_TRUE(parsed.Ok()) << parsed.error << " in " << text;
    return std::move(parsed.value);
}

class Group {
public:
    explicit Group(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    // An item {"id", "name", "data"}; a fractional id is written as such.
    Group& Item(double id, std::string_view name, std::string_view dataJson = "{}") {
        using engine::json::Value;
        Value item = Value::Object();
        // A whole id such as 12 is written as an integer, while 12.5 goes out as a float number,
        // which lets a test produce a fractional id.
        item.Add("id", std::floor(id) == id ? Value::Integer(static_cast<long long>(id))
                                            : Value::Number(static_cast<float>(id)));
        item.Add("name", Value::String(name));
        item.Add("data", ParseJson(dataJson));
        _items.push_back(std::move(item));
        return *this;
    }
    // An item written as raw JSON (for broken items).
    Group& RawItem(std::string_view json) {
        _items.push_back(ParseJson(json));
        return *this;
    }
    // A new subgroup, returned for filling.
    Group& Sub(std::string name) { return _subgroups.emplace_back(std::move(name)); }
    // A subgroup entry written as raw JSON (for broken entries).
    Group& RawSub(std::string_view json) {
        _rawSubgroups.push_back(ParseJson(json));
        return *this;
    }
    // Leaves the "items" key out of the output altogether, whereas a group without items still
    // writes an empty array.
    Group& WithoutItems() {
        _withItems = false;
        return *this;
    }
    Group& WithoutSubgroups() {
        _withSubgroups = false;
        return *this;
    }
    // The first direct subgroup of that name, made when missing.
    Group& Child(std::string_view name) {
        // Looks at direct subgroups only and does not descend. Raw entries are not searched,
        // because they have no Group behind them.
        for (auto& group : _subgroups)
            if (group.Name() == name) return group;
        return Sub(std::string(name));
    }
    // Drops each direct subgroup of that name. References to them from Sub or Child dangle
    // afterwards.
    void RemoveChild(std::string_view name) {
        _subgroups.remove_if([&](const Group& group) { return group.Name() == name; });
    }

    // Works depth first: a subgroup builds itself and is wrapped as {"NAME": {...}}. Nothing is
    // changed, so a group can be built again after more filling.
    engine::json::Value Build() const {
        using engine::json::Value;
        Value group = Value::Object();
        if (_withItems) {
            Value items = Value::Array();
            for (const auto& item : _items)
                items.Push(item);
            group.Add("items", std::move(items));
        }
        if (_withSubgroups) {
            Value subgroups = Value::Array();
            for (const auto& sub : _subgroups) {
                Value entry = Value::Object();
                entry.Add(sub.Name(), sub.Build());
                subgroups.Push(std::move(entry));
            }
            // Raw entries follow the built subgroups, whatever the order of the calls that added
            // them.
            for (const auto& raw : _rawSubgroups)
                subgroups.Push(raw);
            group.Add("subgroups", std::move(subgroups));
        }
        return group;
    }

private:
    std::string _name;
    std::list<engine::json::Value> _items;
    std::list<Group> _subgroups;  // a list keeps references to earlier groups valid
    std::list<engine::json::Value> _rawSubgroups;
    bool _withItems = true;
    bool _withSubgroups = true;
};

inline constexpr const char* kTopGroups[] = {
    "RESOURCE_ITEMS",
    "BOOSTER_PACKS",
    "BOOSTER_2X_ATTACK_LEVELS",
    "BOOSTER_2X_PRODUCTION_LEVELS",
    "BOOSTER_SHIELD_LEVELS",
    "SCENE_ITEMS",
    "PLAYER_LEVEL",
    "UNIT_LEVEL",
    "BOSS_LEVEL",
    "MISSIONS",
    "TUTORIALS",
    "MARKET",
    "DAILY_REWARDS",
    "LOCAL_NOTIFICATION",
    "DIALOGUES",
    "BOSSES",
    "LOCATIONS",
    "PROJECTILES",
    "SHOP",
    "CRATES",
    "OTHER_GAMES",
    "ACHIEVEMENTS",
    "GAME_CONFIGS",
};

// A whole document: {"groups": [{"ROOT": root}]}, with every top group present and empty.
class Document {
public:
    Document() {
        for (const char* name : kTopGroups)
            _root.Sub(name);
    }
    Group& Root() { return _root; }
    // A name that is missing, or was removed before, is added again as an empty group at the end.
    Group& Top(std::string_view name) { return _root.Child(name); }
    Document& RemoveTop(std::string_view name) {
        _root.RemoveChild(name);
        return *this;
    }
    std::string Text() const {
        using engine::json::Value;
        Value holder = Value::Object();
        holder.Add("ROOT", _root.Build());
        Value groups = Value::Array();
        groups.Push(std::move(holder));
        Value document = Value::Object();
        document.Add("groups", std::move(groups));
        return document.Print();
    }

private:
    Group _root{"ROOT"};
};

}  // namespace configtest
