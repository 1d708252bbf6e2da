/*
 * Checks what the typed JSON getters return for a value that is present, one of the wrong kind,
 * and a path that leads nowhere. The central rule is that the default stands only for a missing
 * path or an unusable root, while a present value of the wrong kind reads as 0, false or an empty
 * string. Each test parses a small document and queries it by a list of keys, with defaults chosen
 * to expose a confusion of the two.
 */
#include "data/UtilsJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/json/JsonValue.h"

namespace {

using engine::json::Value;

// A parse error marks the test as failed but does not stop it: whatever value the result holds is
// still returned.
Value ParseOrDie(std::string_view text) {
    auto result = engine::json::Parse(text);
    EXPECT_TRUE(result.Ok()) << result.error;
    return std::move(result.value);
}

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

}  // namespace

TEST(UtilsJson, ValueRulesTable) {
    // In a raw string the \n of "esc" is a backslash and an n, so the parser sees a JSON escape,
    // not a line break. NaN is accepted although standard JSON has no such number.
    const Value doc = ParseOrDie(R"({"t": true, "f": false, "one": 1, "a": 1.9, "b": -2.7, "h": 1.5, "two": 2,
        "m1": -1, "z": 0, "s": "5", "big": 3e9, "neg": -3e9, "huge": 1e39, "nan": NaN, "esc": "x\ny",
        "obj": {"k": 2}, "arr": [1], "nul": null, "d": 1, "d": 2})");
    // A number counts as true only when it truncates to exactly 1: 1.5 and 1.9 are true, while 2
    // and -1 are false.
    struct Case {
        const char* key;
        int asInt;
        bool asBool;
        const char* asString;
    };
    const Case cases[] = {
        {"t", 0, false, ""},  // a JSON true is a flag whose number is 0
        {"f", 0, false, ""},       {"one", 1, true, ""},
        {"a", 1, true, ""},        {"b", -2, false, ""},
        {"h", 1, true, ""},        {"two", 2, false, ""},
        {"m1", -1, false, ""},     {"z", 0, false, ""},
        {"s", 0, false, "5"},  // the wrong kind reads 0, not the default
        {"big", kMax, false, ""},  {"neg", kMin, false, ""},
        {"huge", kMin, false, ""},                              // beyond the float range: plus infinity
        {"nan", 0, false, ""},     {"esc", 0, false, "x\\ny"},  // escapes stay as written
        {"obj", 0, false, ""},     {"arr", 0, false, ""},
        {"nul", 0, false, ""},     {"d", 1, true, ""},  // the first of a duplicated key
    };
    for (const auto& c : cases) {
        // No row expects 77 or "def", so a getter that fell back to its default would show up at
        // once.
        EXPECT_EQ(Utils::GetInt(doc, {c.key}, 77), c.asInt) << c.key;
        EXPECT_EQ(Utils::GetBool(doc, {c.key}, true), c.asBool) << c.key;
        EXPECT_EQ(Utils::GetString(doc, {c.key}, "def"), c.asString) << c.key;
    }
    EXPECT_FLOAT_EQ(Utils::GetFloat(doc, {"a"}, 5), 1.9f);
    EXPECT_EQ(Utils::GetFloat(doc, {"s"}, 5), 0.0f);
    // 1e39 exceeds the largest float, about 3.4e38, so the float getter gives infinity, which the
    // int getter above turns into kMin.
    EXPECT_EQ(Utils::GetFloat(doc, {"huge"}, 5), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(Utils::GetFloat(doc, {"nan"}, 5)));
}

TEST(UtilsJson, MissesGiveTheDefault) {
    const Value doc = ParseOrDie(R"({"a": {"b": 3}, "n": 4, "arr": [{"x": 1}]})");
    const Value number = ParseOrDie("4");
    const Value text = ParseOrDie(R"("abc")");
    struct Case {
        // A pointer, so that the table can also hold a null root.
        const Value* data;
        std::vector<std::string_view> path;
    };
    const Case cases[] = {
        {&doc, {"missing"}},
        {&doc, {"a", "missing"}},
        {&doc, {"n", "x"}},    // walking into a number
        {&doc, {"arr", "0"}},  // arrays have no keys
        {&doc, {"a", "b", "c"}},
        {&number, {}},  // a root that is neither object nor array
        {&text, {}},
        {nullptr, {}},
        {nullptr, {"a"}},
    };
    // Compared by address below: GetObject has to hand back this very object, not an equal one.
    const Value fallback = Value::Integer(1);
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::GetInt(c.data, c.path, 77), 77);
        EXPECT_EQ(Utils::GetFloat(c.data, c.path, 2.5f), 2.5f);
        EXPECT_EQ(Utils::GetBool(c.data, c.path, true), true);
        EXPECT_EQ(Utils::GetString(c.data, c.path, "def"), "def");
        EXPECT_EQ(Utils::GetObject(c.data, c.path, &fallback), &fallback);
    }
}

TEST(UtilsJson, EmptyPathReadsTheRootItself) {
    const Value object = ParseOrDie(R"({"a": 1})");
    const Value array = ParseOrDie("[1, 2]");
    for (const Value* root : {&object, &array}) {
        EXPECT_EQ(Utils::GetObject(root, {}), root);
        // The root exists but is no scalar, so the wrong-kind rule applies and 77 is not returned.
        EXPECT_EQ(Utils::GetInt(root, {}, 77), 0);
        EXPECT_EQ(Utils::GetBool(root, {}, true), false);
        EXPECT_EQ(Utils::GetString(root, {}, "def"), "");
    }
    // The getter points into the parsed document, so its result must not outlive it.
    EXPECT_EQ(Utils::GetObject(object, {"a"}), object.Find("a"));
}
