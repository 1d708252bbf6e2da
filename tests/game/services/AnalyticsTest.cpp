/*
 * Sends events to a file sink and reads the file back, checking that each event is one JSON line
 * with its text unchanged and that a full file is moved aside.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/storage/TempFolder.h"

namespace {

// A file that cannot be opened gives an empty list, which the callers' checks then report.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(AnalyticsSinkTest, AppendsOneJsonLinePerEventAndRotatesAtTheLimit) {
    testing_storage::TempFolder folder;
    const auto path = folder.Path() / "events.jsonl";
    // The limit is 200 bytes, small enough for the ten events below to pass it.
    engine::AnalyticsSink sink(path, 200);
    // Sent exactly as given: quotes and case kept, nothing trimmed.
    sink.Send(" Mission_\"Boss\" ", 1700000000, 3);
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 1u);
    const auto parsed = engine::json::Parse(lines[0]);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed.value.Get("name").DecodedString(), " Mission_\"Boss\" ");
    EXPECT_EQ(parsed.value.Get("time").AsInteger(), 1700000000);
    EXPECT_EQ(parsed.value.Get("session").AsInteger(), 3);

    for (int i = 0; i < 10; ++i)
        sink.Send("units_upgrade", 1700000000 + i, 3);
    std::error_code ec;
    EXPECT_LE(std::filesystem::file_size(path, ec), 200u);
    // The suffix goes after the whole name, so the older events are in events.jsonl.1.
    auto old = path;
    old += ".1";
    EXPECT_TRUE(std::filesystem::exists(old));
    EXPECT_FALSE(Lines(path).empty());
}

}  // namespace
