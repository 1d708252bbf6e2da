#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"

namespace recordtest {

// An item object of the configuration document: {"id": id, "name": name, "data": <dataJson>}.
inline engine::json::Value Item(int id, std::string_view dataJson, std::string_view name = "ITEM") {
    const std::string text = "{\"id\":" + std::to_string(id) + ",\"name\":\"" + std::string(name) +
                             "\",\"data\":" + std::string(dataJson) + "}";
    auto parsed = engine::json::Parse(text);
    EXPECT_TRUE(parsed.Ok()) << parsed.error << " in " << text;
    return std::move(parsed.value);
}

// Keeps test output clean; log lines are still captured.
class QuietLog : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }
};

}  // namespace recordtest
