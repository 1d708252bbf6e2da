#include "engine/json/Record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/log/Log.h"

using engine::json::ReadRecord;
using engine::json::WriteRecord;

namespace {

enum class Side : std::int8_t { Player = 0, Enemy = 1 };

struct Pair {
    int key = 0;
    int value = 0;
    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("value", value);
    }
    bool operator==(const Pair&) const = default;
};

struct Sample {
    std::string nickname = "Player";
    bool isMusicOn = true;
    int xp = 0;
    long long big = 0;
    unsigned short small = 0;
    float volume = 0.5f;
    Side side = Side::Player;
    std::string itemLevels;
    std::vector<int> deck;
    std::vector<std::string> names;
    std::vector<Pair> pairs;
    std::map<std::string, float> weights;
    Pair linked;
    template <class V>
    void Fields(V& v) {
        v("nickname", nickname);
        v("isMusicOn", isMusicOn);
        v("xp", xp);
        v("big", big);
        v("small", small);
        v("volume", volume);
        v("side", side);
        v("itemLevels", itemLevels);
        v("deck", deck);
        v("names", names);
        v("pairs", pairs);
        v("weights", weights);
        v("linked", linked);
    }
    bool operator==(const Sample&) const = default;
};

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        _echo = engine::Log::Echo();
        engine::Log::SetEcho(false);
    }
    void TearDown() override { engine::Log::SetEcho(_echo); }
    bool _echo = true;
};

}  // namespace

TEST_F(RecordTest, WritesFieldsInDeclarationOrderAsOneCompactObject) {
    Sample s;
    s.nickname = "";
    s.xp = -5;
    s.big = 9007199254740993LL;  // not representable as a double, let alone a float
    s.small = 65535;
    s.volume = 0.1f;
    s.side = Side::Enemy;
    s.deck = {56, 58};
    s.names = {"a", ""};
    s.pairs = {{1, 2}};
    s.weights = {{"b", 2.0f}, {"a", -1e-7f}};
    EXPECT_EQ(WriteRecord(s),
              R"({"nickname":"","isMusicOn":true,"xp":-5,"big":9007199254740993,"small":65535,"volume":0.1,)"
              R"("side":1,"itemLevels":"","deck":[56,58],"names":["a",""],"pairs":[{"key":1,"value":2}],)"
              R"("weights":{"a":-1e-07,"b":2.0},"linked":{"key":0,"value":0}})");

    Sample back;
    back.nickname = "x";
    ASSERT_TRUE(ReadRecord(WriteRecord(s), back));
    EXPECT_EQ(back, s);
}

TEST_F(RecordTest, HostileStringsSurviveWriteThenReadByteForByte) {
    std::string everyControl;
    for (int c = 0; c < 0x20; ++c)
        everyControl.push_back(static_cast<char>(c));
    Sample table;
    table.itemLevels = R"({"56":1,"58":2})";
    const std::string nestedDocument = WriteRecord(table);  // a record inside a string field
    const std::string hostile[] = {
        "quote \" backslash \\ slash / newline \n tab \t",
        std::string("nul\0inside", 10),
        everyControl + "\x7f",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
        "\xFF\xFE not UTF-8 \xC3",
        "\\u0041 \\n \\\\\" written as text",
        nestedDocument,
        "",
    };
    for (const std::string& text : hostile) {
        Sample s;
        s.nickname = text;
        s.itemLevels = text;
        s.names = {text, text};
        s.weights = {{text, 1.0f}};
        const std::string written = WriteRecord(s);
        ASSERT_TRUE(engine::json::Parse(written, engine::json::RecordParseOptions()).Ok()) << written;
        Sample back;
        auto status = ReadRecord(written, back);
        ASSERT_TRUE(status) << status.error;
        EXPECT_EQ(status.skippedFields, 0);
        EXPECT_EQ(back.nickname, text);
        EXPECT_EQ(back.itemLevels, text);
        EXPECT_EQ(back.names, s.names);
        EXPECT_EQ(back.weights, s.weights);
    }
    // The nested document reads back as the record it was.
    Sample outer;
    outer.itemLevels = nestedDocument;
    Sample back, inner;
    ASSERT_TRUE(ReadRecord(WriteRecord(outer), back));
    ASSERT_TRUE(ReadRecord(back.itemLevels, inner));
    EXPECT_EQ(inner, table);
}

TEST_F(RecordTest, ReadingResolvesEscapes) {
    Sample s;
    ASSERT_TRUE(ReadRecord(
        R"({"nickname":"caf\u00e9 \ud83d\ude00 \ud83d \/\"\\\b\f\n\r\t","\u0078p":7,"names":["\udc00x"]})",
        s));
    EXPECT_EQ(s.nickname, "caf\xC3\xA9 \xF0\x9F\x98\x80 \xEF\xBF\xBD /\"\\\b\f\n\r\t");
    EXPECT_EQ(s.xp, 7);  // an escaped key names the same field
    EXPECT_EQ(s.names, (std::vector<std::string>{"\xEF\xBF\xBDx"}));
}

TEST_F(RecordTest, AbsentFieldsKeepTheirValuesAndUnknownKeysAreIgnored) {
    Sample s;
    s.deck = {1};
    auto status =
        ReadRecord(R"({"future":{"a":[1,{"b":null}]},"xp":12,"linked":{"value":3,"extra":true},"z":"q"})", s);
    ASSERT_TRUE(status) << status.error;
    EXPECT_EQ(status.skippedFields, 0);
    EXPECT_EQ(s.xp, 12);
    EXPECT_EQ(s.linked, (Pair{0, 3}));
    EXPECT_EQ(s.nickname, "Player");
    EXPECT_TRUE(s.isMusicOn);
    EXPECT_EQ(s.deck, (std::vector<int>{1}));
    EXPECT_EQ(s.volume, 0.5f);

    Sample empty;
    ASSERT_TRUE(ReadRecord("{}", empty));
    EXPECT_EQ(empty, Sample());

    // Duplicates: the first counts, as in the tree.
    ASSERT_TRUE(ReadRecord(R"({"xp":1,"xp":2})", s));
    EXPECT_EQ(s.xp, 1);
}

TEST_F(RecordTest, MalformedTextIsAnErrorAndLeavesTheRecordUntouched) {
    const char* texts[] = {"",
                           "{",
                           "{\"xp\":1,}",
                           "[]",
                           "\"text\"",
                           "null",
                           "{\"xp\":1} trailing",
                           "{\"xp\":01}",
                           "{\"nickname\":\"a\tb\"}",
                           "{/*c*/}",
                           "{\"xp\":NaN}"};
    for (const char* text : texts) {
        Sample s;
        s.xp = 99;
        auto status = ReadRecord(text, s);
        EXPECT_FALSE(status) << text;
        EXPECT_FALSE(status.error.empty());
        EXPECT_EQ(s.xp, 99) << text;
    }
    std::string deep = "{\"linked\":" + std::string(100, '[') + std::string(100, ']') + "}";
    Sample s;
    EXPECT_FALSE(ReadRecord(deep, s));
}

TEST_F(RecordTest, FieldsOfTheWrongKindAreSkippedLoggedAndCounted) {
    struct Case {
        const char* text;
        const char* field;
    };
    const Case cases[] = {
        {R"({"xp":"5"})", "xp"},           {R"({"xp":1.5})", "xp"},
        {R"({"xp":true})", "xp"},          {R"({"xp":3000000000})", "xp"},
        {R"({"small":-1})", "small"},      {R"({"small":65536})", "small"},
        {R"({"side":200})", "side"},       {R"({"isMusicOn":1})", "isMusicOn"},
        {R"({"nickname":5})", "nickname"}, {R"({"volume":"0.5"})", "volume"},
        {R"({"volume":-1e39})", "volume"}, {R"({"deck":[1,"2"]})", "deck"},
        {R"({"deck":{}})", "deck"},        {R"({"weights":{"a":true}})", "weights"},
        {R"({"linked":[1]})", "linked"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        Sample s;
        s.deck = {7};
        auto status = ReadRecord(std::string(c.text).insert(1, R"("big":42,)"), s);
        ASSERT_TRUE(status) << c.text;
        EXPECT_EQ(status.skippedFields, 1) << c.text;
        EXPECT_EQ(log.Warnings(), 1) << c.text;
        EXPECT_TRUE(log.Contains(c.field)) << c.text;
        Sample defaults;
        defaults.deck = {7};
        defaults.big = 42;  // the rest of the record is still read
        EXPECT_EQ(s, defaults) << c.text;
    }
    // Accepted forms that are not the writer's own: an integer for a float, null for no text.
    Sample s;
    ASSERT_TRUE(ReadRecord(R"({"volume":2,"nickname":null,"big":-9223372036854775808})", s));
    EXPECT_EQ(s.volume, 2.0f);
    EXPECT_EQ(s.nickname, "");
    EXPECT_EQ(s.big, std::numeric_limits<long long>::min());
}

TEST_F(RecordTest, FloatsRoundTripExactly) {
    const float values[] = {0.0f,          -0.0f,           0.1f,  1.0f / 3.0f, 1e-7f, 16777217.0f,
                            3.4028235e38f, 1.17549435e-38f, 1e-45f};
    for (float value : values) {
        Sample s, back;
        s.volume = value;
        ASSERT_TRUE(ReadRecord(WriteRecord(s), back));
        EXPECT_EQ(std::signbit(back.volume), std::signbit(value));
        EXPECT_EQ(back.volume, value);
    }
    // A non-finite float cannot be JSON: it is written as null and reads back as no change.
    Sample s, back;
    s.volume = std::numeric_limits<float>::infinity();
    EXPECT_NE(WriteRecord(s).find("\"volume\":null"), std::string::npos);
    ASSERT_TRUE(ReadRecord(WriteRecord(s), back));
    EXPECT_EQ(back.volume, 0.5f);
}
