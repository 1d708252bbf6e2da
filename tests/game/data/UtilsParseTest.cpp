#include "data/UtilsParse.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Log.h"

namespace {

// Many rows fail on purpose. Echo is off while they run and on again afterwards for other tests;
// the captures still receive the lines.
class UtilsParse : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }
};

}  // namespace

TEST_F(UtilsParse, IntegerTableWithItsErrorLines) {
    struct Case {
        const char* text;
        int expected;
        bool fails;
    };
    // Outer whitespace is ignored, inner whitespace is not. A value outside the int range is an
    // error that gives 0, so 2147483648 is not clamped to the maximum.
    const Case cases[] = {
        {" 42 ", 42, false},
        {"\t-7\n", -7, false},
        {"+5", 5, false},
        {"-0", 0, false},
        {"2147483647", 2147483647, false},
        {"-2147483648", -2147483648, false},
        {"2147483648", 0, true},
        {"-2147483649", 0, true},
        {"99999999999999999999", 0, true},
        {"4.2", 0, true},
        {"1,000", 0, true},
        {"4 2", 0, true},
        {"0x10", 0, true},
        {"12abc", 0, true},
        {"+", 0, true},
        {"--1", 0, true},
        {"", 0, true},
        {"   ", 0, true},
    };
    int expectedErrors = 0;
    // Captures nest: this one has to see every line although an inner capture is active for each
    // row.
    engine::LogCapture all;
    for (const auto& c : cases) {
        engine::LogCapture one;
        EXPECT_EQ(Utils::ParseStringToInt(c.text), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(one.Errors(), c.fails ? 1 : 0) << '"' << c.text << '"';
        expectedErrors += c.fails ? 1 : 0;
    }
    EXPECT_EQ(all.Errors(), expectedErrors);
    EXPECT_EQ(all.Warnings(), 0);
}

TEST_F(UtilsParse, FloatTableWithItsErrorLines) {
    struct Case {
        const char* text;
        float expected;
        bool fails;
    };
    // Text beyond the float range fails, but text too small for a float quietly becomes 0.
    // 16777217 is 2^24 + 1, which no float can hold, so it rounds to 16777216. A comma needs a
    // digit before it and may not follow the decimal point.
    const Case cases[] = {
        {"1.5", 1.5f, false},
        {" -2.5e3 ", -2500.0f, false},
        {"0.1", 0.1f, false},
        {".5", 0.5f, false},
        {"5.", 5.0f, false},
        {"+3E-2", 0.03f, false},
        {"1,000.25", 1000.25f, false},
        {"1,5", 15.0f, false},  // ',' separates thousands, it is never a decimal comma
        {"16777217", 16777216.0f, false},
        {"1e-50", 0.0f, false},
        {"3.4e38", 3.4e38f, false},
        {"1e39", 0.0f, true},
        {",5", 0.0f, true},
        {"1.2.3", 0.0f, true},
        {"1.,5", 0.0f, true},
        {"1e", 0.0f, true},
        {"e5", 0.0f, true},
        {".", 0.0f, true},
        {"NaN", 0.0f, true},
        {"Infinity", 0.0f, true},
        {"1.5f", 0.0f, true},
        {"", 0.0f, true},
    };
    int expectedErrors = 0;
    engine::LogCapture all;
    for (const auto& c : cases) {
        engine::LogCapture one;
        const float value = Utils::ParseStringToFloat(c.text);
        // An exact comparison works because both the parser and the literal should give the
        // nearest float.
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
        EXPECT_EQ(one.Errors(), c.fails ? 1 : 0) << '"' << c.text << '"';
        expectedErrors += c.fails ? 1 : 0;
    }
    EXPECT_EQ(all.Errors(), expectedErrors);
}

TEST_F(UtilsParse, FailureLineNamesTheTextSafely) {
    engine::LogCapture log;
    Utils::ParseStringToInt("12x");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "\"12x\""));
    log.Clear();
    // A raw line break in the input must not split the log line, so one entry without a newline is
    // expected.
    Utils::ParseStringToInt("bad\nline");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text.find('\n'), std::string::npos);
}

TEST_F(UtilsParse, TryParseDoesNotLog) {
    engine::LogCapture log;
    // Starts nonzero to show that a failed parse overwrites the output with 0 instead of leaving
    // it alone.
    int i = 5;
    float f = 5;
    EXPECT_FALSE(Utils::TryParseInt("x", i));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(Utils::TryParseFloat("x", f));
    EXPECT_TRUE(Utils::TryParseInt("12", i));
    EXPECT_EQ(i, 12);
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST(DecodeEncodedNonAsciiCharacters, EscapesTable) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"\\u00e9", "\xC3\xA9"},
        {"Caf\\u00E9 au lait", "Caf\xC3\xA9 au lait"},
        {"\\u0041\\u0042", "AB"},
        {"\\u20ac5",
         "\xE2\x82\xAC"
         "5"},
        {"\\ud83d\\ude00!", "\xF0\x9F\x98\x80!"},  // a surrogate pair is one character
        {"\\ud83dx", "\xEF\xBF\xBDx"},             // lone high half
        {"\\ude00", "\xEF\xBF\xBD"},               // lone low half
        {"\\ud83d\\u0041",
         "\xEF\xBF\xBD"
         "A"},                             // high half followed by a plain escape
        {"\\u00zz", "\\u00zz"},            // not hexadecimal: kept
        {"\\u12", "\\u12"},                // too short: kept
        {"line\\nbreak", "line\\nbreak"},  // only \u escapes are decoded
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::DecodeEncodedNonAsciiCharacters(c.in), c.out) << c.in;
}
