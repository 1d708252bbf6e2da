/*
 * Pins down how JSON text becomes a value tree, how the tree is changed in code, and how it prints
 * back. Most tests parse a literal, query or modify the result and compare the printed text, so
 * member order, escapes and number forms are checked in one go. Strings come in two sorts: those
 * read from text keep their escapes as written, while those set from code hold plain characters
 * and are escaped on printing. Strict parsing follows JSON closely; lenient parsing also takes
 * comments, trailing commas and similar. The last tests compare number conversion with the
 * standard library over many values.
 */
#include "engine/json/JsonValue.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/json/JsonText.h"

using engine::json::Kind;
using engine::json::Parse;
using engine::json::ParseOptions;
using engine::json::Value;

namespace {

// A failed parse is recorded with its text and the test goes on with the returned value. EXPECT is
// used because googletest's ASSERT macros work only in functions returning void.
Value MustParse(std::string_view text, const ParseOptions& options = {}) {
    auto result = Parse(text, options);
    EXPECT_TRUE(result.Ok()) << text << ": " << result.error;
    return result.value;
}

ParseOptions Strict() {
    ParseOptions o;
    o.strict = true;
    return o;
}

}  // namespace

TEST(JsonValue, SettingAnExistingKeyMovesItToTheEnd) {
    Value doc = MustParse(R"({"a":1,"b":2})");
    // Set drops the old member and appends the new one, so "a" ends up behind "b" although it came
    // first in the text.
    doc.Set("a", Value::Integer(3));
    EXPECT_EQ(doc.Print(), R"({"b":2,"a":3})");

    // Every duplicate goes, so the lookup then sees the new value.
    Value dup = MustParse(R"({"k":1,"x":0,"k":2})");
    dup.Set("k", Value::String("n"));
    EXPECT_EQ(dup.Print(), R"({"x":0,"k":"n"})");
    EXPECT_EQ(dup.Get("k").AsString(), "n");
    // Remove returns how many members went. The parsed text had two "k" members, but Set left a
    // single one, so the count is 1 and then 0.
    EXPECT_EQ(dup.Remove("k"), 1u);
    EXPECT_EQ(dup.Remove("k"), 0u);
}

TEST(JsonValue, DuplicatedKeyAnswersItsFirstValue) {
    Value doc = MustParse(R"({"a":1,"a":2,"b":{"c":true}})");
    EXPECT_EQ(doc.Get("a").AsInteger(), 1);
    ASSERT_EQ(doc.Members().size(), 3u);  // both kept, in document order
    EXPECT_EQ(doc.Members()[0].key, "a");
    EXPECT_EQ(doc.Members()[1].value.AsInteger(), 2);
    EXPECT_EQ(doc.Members()[2].key, "b");
    EXPECT_TRUE(doc.Get("b").Get("c").AsFlag());
    EXPECT_EQ(doc.Print(), R"({"a":1,"a":2,"b":{"c":true}})");
}

TEST(JsonValue, StringsReadFromTextKeepTheirEscapesAndPrintBackUnchanged) {
    // held is the text between the quotes with escapes untouched, and decoded is the same text
    // with escapes resolved to UTF-8. decoded is a string_view because one case contains a zero
    // byte, where a plain C string would end.
    struct Case {
        const char* text;
        const char* held;
        std::string_view decoded;
    };
    const Case cases[] = {
        {R"("x\ny")", R"(x\ny)", "x\ny"},
        {R"("a\"b\\c\/d")", R"(a\"b\\c\/d)", "a\"b\\c/d"},
        {R"("caf\u00e9")", R"(caf\u00e9)", "caf\xC3\xA9"},
        {R"("\ud83d\ude00")", R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},  // pair joined
        {R"("\ud83dx")", R"(\ud83dx)", "\xEF\xBF\xBDx"},               // lone high surrogate
        {R"("\ude00\ud83d")", R"(\ude00\ud83d)", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {R"("\u0000z")", R"(\u0000z)", std::string_view("\0z", 2)},
        {"\"\xE2\x82\xAC\"", "\xE2\x82\xAC", "\xE2\x82\xAC"},  // UTF-8 as is
    };
    for (const Case& c : cases) {
        Value v = MustParse(c.text);
        ASSERT_TRUE(v.IsString()) << c.text;
        EXPECT_TRUE(v.IsRawString());
        EXPECT_EQ(v.AsString(), c.held) << c.text;
        // A raw string prints without a second round of escaping; otherwise \n in the source would
        // come back as \\n.
        EXPECT_EQ(v.Print(), c.text);
        EXPECT_EQ(v.DecodedString(), c.decoded) << c.text;
    }
}

TEST(JsonValue, StringsSetFromCodeAreEscapedWhenPrinted) {
    // The zero byte is appended as a single character, because building the string from one
    // literal would stop at it. The text also holds a backslash followed by n, which must not be
    // mistaken for a newline escape.
    const std::string hostile = std::string("q\"b\\n\nt\tc\x01") + '\0' + "\xC3\xA9{\"j\":[1]}";
    Value doc = Value::Object();
    doc.Set("m", Value::String(hostile));
    doc.Set("k\"ey", Value::Integer(1));
    const std::string printed = doc.Print();
    EXPECT_EQ(printed, "{\"m\":\"q\\\"b\\\\n\\nt\\tc\\u0001\\u0000\xC3\xA9{\\\"j\\\":[1]}\",\"k\\\"ey\":1}");
    EXPECT_EQ(doc.Get("m").AsString(), hostile);
    // For a string set from code there is nothing to decode: its backslash and n stay two
    // characters instead of becoming a newline.
    EXPECT_EQ(doc.Get("m").DecodedString(), hostile);

    // Read back, the held text is the escaped form and decodes to the original.
    Value back = MustParse(printed, Strict());
    EXPECT_EQ(back.Get("m").DecodedString(), hostile);
    EXPECT_EQ(back.Print(), printed);
    EXPECT_TRUE(back.Has("k\\\"ey"));  // keys are looked up as written
}

TEST(JsonValue, NumbersAreSinglePrecisionAndIntegerLiteralsKeepTheirExactValue) {
    struct Case {
        const char* text;
        float number;
        bool isInteger;
        long long integer;
        const char* printed;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // 16777217 is 2^24 + 1, which a float rounds to 16777216, so the exact integer has to be kept
    // beside it. The form of the literal decides isInteger, not its value: 2.0 and 1.5e3 do not
    // count. Other numbers are cut toward zero when read as integers, -2.7 giving -2, and values
    // beyond long long stop at its limits. Infinities print as null because JSON has no way to
    // write them.
    const Case cases[] = {
        {"12.7", 12.7f, false, 12, "12.7"},
        {"-2.7", -2.7f, false, -2, "-2.7"},
        {"16777217", 16777216.0f, true, 16777217, "16777217"},
        {"-16777217", -16777216.0f, true, -16777217, "-16777217"},
        {"0", 0.0f, true, 0, "0"},
        {"2.0", 2.0f, false, 2, "2.0"},
        {"1.5e3", 1500.0f, false, 1500, "1500.0"},
        {"1E-2", 0.01f, false, 0, "0.01"},
        {"9223372036854775807", 9223372036854775807.0f, true, 9223372036854775807LL, "9223372036854775807"},
        {"-9223372036854775808", -9223372036854775808.0f, true, std::numeric_limits<long long>::min(),
         "-9223372036854775808"},
        // Beyond long long: only the float survives.
        {"9223372036854775808", 9223372036854775808.0f, false, std::numeric_limits<long long>::max(),
         "9.223372e+18"},
        // Beyond float: infinities and zero, never an error.
        {"1e39", inf, false, std::numeric_limits<long long>::max(), "null"},
        {"-1e400", -inf, false, std::numeric_limits<long long>::min(), "null"},
        {"1e-60", 0.0f, false, 0, "0.0"},
        {"0.000000000000000000000000000000000000000000000001", 0.0f, false, 0, "0.0"},
    };
    for (const Case& c : cases) {
        Value v = MustParse(c.text);
        ASSERT_TRUE(v.IsNumber()) << c.text;
        EXPECT_EQ(v.AsFloat(), c.number) << c.text;
        EXPECT_EQ(v.IsInteger(), c.isInteger) << c.text;
        EXPECT_EQ(v.AsInteger(), c.integer) << c.text;
        EXPECT_EQ(v.Print(), c.printed) << c.text;
    }
}

TEST(JsonValue, OtherKindsReadAsZeroFalseOrNoText) {
    // A flag is not a number: true read as a number gives 0.
    Value doc = MustParse(R"({"t":true,"f":false,"n":null,"s":"5","o":{},"a":[1]})");
    // The string "5" and the array [1] are included to show that text is not converted to a number
    // and a single element is not unwrapped.
    for (const char* key : {"t", "f", "n", "s", "o", "a"}) {
        EXPECT_EQ(doc.Get(key).AsFloat(), 0.0f) << key;
        EXPECT_EQ(doc.Get(key).AsInteger(), 0) << key;
        EXPECT_FALSE(doc.Get(key).IsInteger()) << key;
    }
    EXPECT_TRUE(doc.Get("t").IsFlag());
    EXPECT_TRUE(doc.Get("t").AsFlag());
    EXPECT_FALSE(doc.Get("f").AsFlag());
    EXPECT_TRUE(doc.Get("n").IsNull());
    EXPECT_FALSE(MustParse("1").AsFlag());
    EXPECT_EQ(MustParse("5").AsString(), "");
    EXPECT_EQ(MustParse("5").DecodedString(), "");
    EXPECT_EQ(doc.AsFloat(), 0.0f);  // an object itself
}

TEST(JsonValue, LookupAndIterationOverMembersAndElements) {
    Value doc = MustParse(R"( { "z" : [ 1 , "two" , [ ] , { } ] , "y" : { "k" : null } } )");
    EXPECT_EQ(doc.GetKind(), Kind::Object);
    EXPECT_EQ(doc.Size(), 2u);
    std::vector<std::string> keys;
    for (const auto& m : doc.Members())
        keys.push_back(m.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "y"}));

    const Value& z = doc.Get("z");
    ASSERT_TRUE(z.IsArray());
    ASSERT_EQ(z.Size(), 4u);
    EXPECT_EQ(z.At(0).AsInteger(), 1);
    EXPECT_EQ(z.At(1).AsString(), "two");
    EXPECT_TRUE(z.At(2).IsArray());
    EXPECT_TRUE(z.At(3).IsObject());
    EXPECT_TRUE(z.At(4).IsNull());  // past the end
    EXPECT_EQ(z.Elements().size(), 4u);
    EXPECT_TRUE(z.Members().empty());
    EXPECT_EQ(z.Find("0"), nullptr);  // arrays have no keys

    // Has and Find tell a member that is null from one that is absent, whereas Get answers null
    // for both.
    EXPECT_TRUE(doc.Get("y").Has("k"));  // present though null
    EXPECT_TRUE(doc.Get("y").Get("k").IsNull());
    EXPECT_EQ(doc.Find("missing"), nullptr);
    // Looking up a key in the null that stands for a missing member gives null again, so chains of
    // Get need no check at each level.
    EXPECT_TRUE(doc.Get("missing").Get("deeper").IsNull());
    EXPECT_EQ(doc.Print(), R"({"z":[1,"two",[],{}],"y":{"k":null}})");

    // Find hands out a pointer into the tree, so the change made through it shows up when the
    // whole document is printed.
    Value* y = doc.Find("y");
    ASSERT_NE(y, nullptr);
    y->Set("k", Value::Flag(false));
    EXPECT_EQ(doc.Print(), R"({"z":[1,"two",[],{}],"y":{"k":false}})");
}

TEST(JsonValue, BuildsDocumentsInCode) {
    Value envelope;  // null turns into an object on the first Set
    envelope.Set("actionName", Value::String("roomAction"));
    // Set returns a reference to the stored value, so everything put into data from here on lands
    // inside envelope.
    Value& data = envelope.Set("data", Value::Object());
    data.Set("posX", Value::Number(3.0f));
    data.Set("posY", Value::Number(-0.25f));
    // Floats print in their shortest form: 1e20 as 1e+20, and 3 as 3.0 with the point kept. NaN
    // turns into null.
    data.Set("big", Value::Number(1e20f));
    data.Set("nan", Value::Number(std::nanf("")));
    Value& ids = data.Set("ids", Value::Array());
    ids.Push(Value::String("100001"));
    ids.Push(Value::Integer(-7));
    ids.Push(Value::Flag(true));
    ids.Push(Value::Null());
    data.Add("ids", Value::RawString("a\\u0041"));  // Add keeps the earlier member
    EXPECT_EQ(envelope.Print(),
              R"({"actionName":"roomAction","data":{"posX":3.0,"posY":-0.25,"big":1e+20,"nan":null,)"
              R"("ids":["100001",-7,true,null],"ids":"a\u0041"}})");
    EXPECT_EQ(data.Get("ids").Size(), 4u);

    Value notArray = Value::Integer(1);
    // Push on a value that is not an array turns it into an empty array first; the 1 is lost, not
    // kept as an element.
    notArray.Push(Value::Integer(2));
    EXPECT_EQ(notArray.Print(), "[2]");
}

TEST(JsonValue, ValuesTakenFromATreeOutliveItAndChangesStayInTheirOwnTree) {
    Value moved, copied;
    {
        Value doc = MustParse(R"({"a":{"k":["x\n",1]},"b":"text","c":[true]})");
        // Moving out of a tree leaves null behind, but the member and its key stay in place. The
        // moved value is printed further down, after doc is gone.
        moved = std::move(*doc.Find("a"));  // shares the document's memory
        copied = doc.Get("b");              // a copy of its own
        EXPECT_TRUE(doc.Get("a").IsNull());
        EXPECT_EQ(doc.Print(), R"({"a":null,"b":"text","c":[true]})");
    }
    // Taking a value from inside itself, at the top and inside a tree.
    Value nested = MustParse(R"({"in":{"deeper":{"x":[1]}}})");
    // The value about to be assigned lives inside the one it replaces, so the old content may go
    // only once the inner value has been taken out.
    Value& in = *nested.Find("in");
    in = std::move(*in.Find("deeper"));
    EXPECT_EQ(nested.Print(), R"({"in":{"x":[1]}})");
    nested = std::move(*nested.Find("in"));
    EXPECT_EQ(nested.Print(), R"({"x":[1]})");
    EXPECT_EQ(moved.Print(), R"({"k":["x\n",1]})");
    EXPECT_EQ(copied.AsString(), "text");

    // A subtree put into another tree is copied into it: changing or dropping the source leaves it.
    Value target = MustParse(R"({"t":0})");
    {
        Value source = MustParse(R"({"s":[1,2,{"deep":"v"}]})");
        target.Set("from", source.Get("s"));
        // Pushed after the Set, this 9 must not appear in target, whose print below still shows
        // three elements.
        source.Find("s")->Push(Value::Integer(9));
        // Assigning through the pointer replaces the value in place, so "t" stays in front; Set
        // would have moved it behind "from".
        target.Find("t")->operator=(Value::String("now text"));
    }
    EXPECT_EQ(target.Print(), R"({"t":"now text","from":[1,2,{"deep":"v"}]})");

    // Growing a parsed object and array many times keeps order, first-match lookup and every value.
    Value grown = MustParse(R"({"k":0,"arr":[]})");
    // Add does not replace, so "k" piles up: 2 members to start with plus 300 gives 302, and the
    // first one, 0, is still what Get returns. "arr" is looked up anew in each pass, so no pointer
    // is held across an Add.
    for (int i = 0; i < 300; ++i) {
        grown.Add("k", Value::Integer(i + 1));
        grown.Find("arr")->Push(Value::String(std::to_string(i)));
    }
    EXPECT_EQ(grown.Size(), 302u);
    EXPECT_EQ(grown.Get("k").AsInteger(), 0);
    EXPECT_EQ(grown.Get("arr").Size(), 300u);
    EXPECT_EQ(grown.Get("arr").At(299).AsString(), "299");
    // Set removes all 301 members named "k" and appends one, leaving "arr" first and the new "k"
    // second.
    grown.Set("k", Value::Flag(true));
    EXPECT_EQ(grown.Size(), 2u);
    EXPECT_EQ(grown.Members()[1].key, "k");

    // A copy is independent of its original both ways.
    Value original = MustParse(R"({"list":[1]})");
    Value copy = original;
    copy.Find("list")->Push(Value::Integer(2));
    original.Set("extra", Value::Null());
    EXPECT_EQ(original.Print(), R"({"list":[1],"extra":null})");
    EXPECT_EQ(copy.Print(), R"({"list":[1,2]})");
    *original.Find("list") = copy;  // copied into the other tree
    // Emptying copy after the assignment shows that original holds its own data and not a view of
    // copy's.
    copy = Value();
    EXPECT_EQ(original.Print(), R"({"list":{"list":[1,2]},"extra":null})");
}

TEST(JsonValue, PrintThenParseRoundTripsCompactDocuments) {
    const char* docs[] = {
        "null",
        "true",
        "[]",
        "{}",
        R"([[[[]]],{"":{"":""}}])",
        R"({"groups":[{"ROOT":{"items":[{"id":12,"name":"a%b","data":{"C":{"v":0.5,"t":"x\u00e9\n"}}}],)"
        R"("subgroups":[]}}]})",
        R"([-0,1e+20,-1.5e-7,0.1,340282350000000000000000000000000000000])",
    };
    for (const char* text : docs) {
        Value v = MustParse(text, Strict());
        // The first print is compared with the second, not with the source, because numbers may be
        // rewritten: -1.5e-7 prints with a two-digit exponent.
        EXPECT_EQ(MustParse(v.Print(), Strict()).Print(), v.Print()) << text;
    }
    // These two documents are compact and their numbers are already in printed form, so they must
    // come back letter for letter, empty keys and escapes included.
    EXPECT_EQ(MustParse(docs[4]).Print(), docs[4]);
    EXPECT_EQ(MustParse(docs[5]).Print(), docs[5]);
}

TEST(JsonParse, MalformedTextIsAnErrorWithAPosition) {
    struct Case {
        std::string_view text;
        bool strict;
    };
    using namespace std::string_view_literals;
    // Rows marked false must fail even in lenient mode. Trailing commas, comments, NaN and a byte
    // order mark fail only in strict mode. The sv suffix keeps the full length of literals with a
    // zero byte inside, which would otherwise be cut short there.
    const Case cases[] = {
        {"", false},
        {"   ", false},
        {"{", false},
        {"[1,2", false},
        {"{\"a\":1", false},
        {"{\"a\" 1}", false},
        {"{\"a\":}", false},
        {"{a:1}", false},
        {"{'a':1}", false},
        {"[1 2]", false},
        {"[,]", false},
        {"[1,,2]", false},
        {"tru", false},
        {"nul", false},
        {"-", false},
        {"1.", false},
        {".5", false},
        {"1e", false},
        {"+1", false},
        {"01", false},
        {"\"abc", false},
        {"\"abc\\", false},
        {"[1]x", false},
        {"{} {}", false},
        {"/* open", false},
        {"[1,]", true},
        {"{\"a\":1,}", true},
        {"[1] // note", true},
        {"\"\\q\"", true},
        {"\"\\u12\"", true},
        {"\"a\tb\"", true},
        {"NaN", true},
        {"-Infinity", true},
        {"\xEF\xBB\xBF[]", true},
        // Strings in strict text: only JSON's escapes, no raw control character anywhere, and a
        // \u with four hex digits.
        {"[\"\\\0\"]"sv, true},
        {"\"\\\n\""sv, true},
        {"\"\\\x1f\""sv, true},
        {"\"\\\x7f\""sv, true},
        {"\"\\x41\""sv, true},
        {"\"\\U0041\""sv, true},
        {"\"\\'\""sv, true},
        {"\"a\0b\""sv, true},
        {"\"\n\""sv, true},
        {"\"\x1f\""sv, true},
        {"\"\\u\""sv, true},
        {"\"\\u004\""sv, true},
        {"\"\\u00g1\""sv, true},
        {"\"\\u+041\""sv, true},
        {"{\"\\0\":1}"sv, true},
        {"{\"a\0\":1}"sv, true},
    };
    for (const Case& c : cases) {
        ParseOptions options;
        options.strict = c.strict;
        auto result = Parse(c.text, options);
        EXPECT_FALSE(result.Ok()) << "'" << testing::PrintToString(std::string(c.text))
                                  << "' strict=" << c.strict;
        // A failed parse hands back null and not the part of the tree read so far.
        EXPECT_TRUE(result.value.IsNull());
        EXPECT_NE(result.error.find("line "), std::string::npos) << result.error;
    }
    auto result = Parse("{\n  \"a\": [1,\n  2 3]}", Strict());
    EXPECT_EQ(result.offset, 17u);
    EXPECT_NE(result.error.find("line 3, column 5"), std::string::npos) << result.error;
}

TEST(JsonParse, LenientTextAcceptsWhatHandWrittenFilesHold) {
    Value v = MustParse(
        "\xEF\xBB\xBF// configuration\n"
        "{ /* block\n comment */ \"a\": [1, 2,], \"b\": {\"c\": \"tab\there\",},\n"
        "  \"d\": \"\\q\\u12\", \"e\": [NaN, Infinity, -Infinity] } // end");
    EXPECT_EQ(v.Get("a").Size(), 2u);
    // The tab here is a raw control character inside the string, which strict text refuses.
    EXPECT_EQ(v.Get("b").Get("c").AsString(), "tab\there");
    EXPECT_EQ(v.Get("d").AsString(), "\\q\\u12");
    EXPECT_EQ(v.Get("d").DecodedString(), "qu12");
    EXPECT_TRUE(std::isnan(v.Get("e").At(0).AsFloat()));
    EXPECT_EQ(v.Get("e").At(1).AsFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(v.Get("e").At(2).AsFloat(), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(v.Get("e").At(2).AsInteger(), std::numeric_limits<long long>::min());

    // What strict text refuses inside strings, lenient text holds as written.
    using namespace std::string_view_literals;
    for (std::string_view raw : {"\\\0"sv, "\\\n"sv, "\\x41"sv, "a\0b"sv, "\\u004"sv, "\\u00g1"sv}) {
        // raw is added as a std::string, so its zero bytes are carried along by length instead of
        // ending the text.
        const std::string text = "[\"" + std::string(raw) + "\"]";
        EXPECT_EQ(MustParse(text).At(0).AsString(), raw) << testing::PrintToString(text);
        EXPECT_EQ(MustParse(text).Print(), text);
    }
    // Every escape JSON has is taken by strict text and held as written.
    const std::string every = R"(["\"\\\/\b\f\n\r\t\u0041\uABcd"])";
    // The substring drops the leading [" and the trailing "], two characters at each end.
    EXPECT_EQ(MustParse(every, Strict()).At(0).AsString(), every.substr(2, every.size() - 4));
}

TEST(JsonParse, LimitsOnDepthAndSize) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    ParseOptions options;
    options.maxDepth = 8;
    // The limit is inclusive: 8 levels pass and 9 fail. Objects count toward it just as arrays do.
    EXPECT_TRUE(Parse(nested(8), options).Ok());
    EXPECT_FALSE(Parse(nested(9), options).Ok());
    EXPECT_FALSE(
        Parse("{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":{\"a\":1}}}}}}}}}", options).Ok());

    // The default ceiling holds even without limits, so hostile nesting cannot exhaust the stack.
    EXPECT_TRUE(Parse(nested(ParseOptions::kDefaultMaxDepth), {}).Ok());
    EXPECT_FALSE(Parse(nested(100000), {}).Ok());
    ParseOptions zero;
    // A limit of zero does not mean unlimited; deep nesting is still refused.
    zero.maxDepth = 0;
    EXPECT_FALSE(Parse(nested(100000), zero).Ok());

    ParseOptions size;
    size.maxBytes = 10;
    // This text is exactly 10 bytes long, so the size limit is inclusive as well. One more digit
    // goes over it, and the error message names the limit.
    EXPECT_TRUE(Parse("[1,2,3,44]", size).Ok());
    auto over = Parse("[1,2,3,444]", size);
    EXPECT_FALSE(over.Ok());
    EXPECT_NE(over.error.find("limit"), std::string::npos);
}

TEST(JsonText, EscapeAndNumberFormsAreExact) {
    EXPECT_EQ(engine::json::Escape(std::string("\"\\/\b\f\n\r\t\x1f\x7f", 10)),
              "\\\"\\\\/\\b\\f\\n\\r\\t\\u001f\x7f");
    EXPECT_EQ(engine::json::Unescape("\\b\\f\\n\\r\\t\\\"\\\\\\/"), "\b\f\n\r\t\"\\/");
    // A lone backslash at the end has nothing to combine with and is kept.
    EXPECT_EQ(engine::json::Unescape("end\\"), "end\\");
    EXPECT_EQ(engine::json::Unescape("\\u00E9\\u20AC"), "\xC3\xA9\xE2\x82\xAC");
    struct FloatCase {
        float value;
        const char* text;
    };
    // Whole numbers get ".0" so that they do not read back as integer literals, and negative zero
    // keeps its sign.
    const FloatCase floats[] = {
        {0.1f, "0.1"},    {100.0f, "100.0"},           {-0.0f, "-0.0"},
        {1e-7f, "1e-07"}, {16777216.0f, "16777216.0"}, {3.4028235e38f, "3.4028235e+38"}};
    for (const FloatCase& c : floats) {
        std::string out;
        engine::json::AppendFloat(out, c.value);
        EXPECT_EQ(out, c.text);
        EXPECT_EQ(MustParse(out).AsFloat(), c.value);
    }
}

TEST(JsonText, ShortCutsForDecimalsAgreeWithTheGeneralConversions) {
    // Printing: the text of std::to_chars (with ".0" for a whole number), over a spread of floats
    // from tiny to huge, powers of two and their neighbours included.
    for (std::uint32_t bits = 0x00000001u; bits < 0x7F800000u; bits += 7919u) {
        // Clearing the mantissa gives the power of two at or below the sample, and one less gives
        // its lower neighbour. For subnormals the masked value is 0, and subtracting 1 wraps to
        // 0xFFFFFFFF, a NaN that the isfinite check drops.
        for (std::uint32_t near : {bits, bits & 0xFF800000u, (bits & 0xFF800000u) - 1u}) {
            float f;
            std::memcpy(&f, &near, sizeof f);
            if (!std::isfinite(f)) continue;
            char expected[64];
            // std::to_chars writes no terminating zero, so the string is built from the start of
            // the buffer to the returned end pointer.
            std::string want(expected, std::to_chars(expected, expected + sizeof expected, f).ptr);
            if (want.find_first_of(".e") == std::string::npos) want += ".0";
            std::string got;
            engine::json::AppendFloat(got, f);
            ASSERT_EQ(got, want) << std::hex << near;
            std::string negative;
            engine::json::AppendFloat(negative, -f);
            ASSERT_EQ(negative, "-" + want);
        }
    }
    // Reading: the value of std::from_chars for plain decimals of up to seven digits and beyond.
    for (long long digits = 1; digits < 100000000LL; digits = digits * 3 + 7) {
        for (int places = 1; places <= 8; ++places) {
            std::string text = std::to_string(digits);
            // Zeros are added in front so that at least one digit stays before the point: 37 with
            // 4 places becomes 00037 and then 0.0037. Without them the text would start with a
            // point, which the parser refuses.
            if (static_cast<int>(text.size()) <= places) text.insert(0, places - text.size() + 1, '0');
            text.insert(text.size() - places, ".");
            for (const std::string& literal : {text, "-" + text}) {
                float expected = 0.0f;
                std::from_chars(literal.data(), literal.data() + literal.size(), expected);
                const Value read = MustParse(literal);
                EXPECT_EQ(read.AsFloat(), expected) << literal;
                char shortest[64];
                std::string want(shortest, std::to_chars(shortest, shortest + sizeof shortest, expected).ptr);
                if (want.find_first_of(".e") == std::string::npos) want += ".0";
                // The print follows the float and not the source text: 0.10 comes back as 0.1.
                EXPECT_EQ(read.Print(), want) << literal;
            }
        }
    }
}
