#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

enum class Kind : std::uint8_t { Null, Flag, Number, String, Array, Object };

// Name of a kind for log lines ("null", "flag", "number", "string", "array", "object").
const char* KindName(Kind kind);

struct Member;
class Value;
namespace detail {
class Arena;
class Parser;
class TreeCopy;
class Writer;

// The bits of one node; a Value is one of these.
struct Node {
    Kind kind = Kind::Null;
    std::uint8_t bits = 0;
    std::uint32_t size = 0;  // bytes of a string, members of an object, elements of an array
    union {
        long long integer = 0;
        const char* chars;
        Value* elements;
        Member* members;
    };
    union {
        float number = 0.0f;
        std::uint32_t capacity;  // of an array or object
    };
    // Where the payload (text, members, elements) lives and where a change allocates.
    Arena* arena = nullptr;
};
}  // namespace detail

// Text held by a tree: a view of the tree's own memory, valid while the tree lives and is not
// changed. It converts to std::string where one is wanted.
class Text : public std::string_view {
public:
    constexpr Text() noexcept = default;
    constexpr Text(std::string_view text) noexcept : std::string_view(text) {}
    operator std::string() const { return std::string(data(), size()); }
};

std::string operator+(const std::string& left, Text right);
std::string operator+(std::string&& left, Text right);
std::string operator+(const char* left, Text right);
std::string operator+(Text left, const std::string& right);
std::string operator+(Text left, const char* right);

// One node of a JSON document.
//
// Numbers are single precision; a number written as an integer literal (or made with
// Integer()) also keeps its exact integer. Strings read from text keep exactly the characters
// between the quotes, escapes unresolved, and print back unchanged; strings made in code are
// plain text and are escaped when printed. Object members stay in document order; lookups take
// the first member of a duplicated key.
//
// A tree lives in one arena (JsonArena.h). Copying a value copies its tree; moving one out of a
// tree shares that tree's arena. References into a tree (Find, Members, At, AsString) stay valid
// until the containing object or array is changed, as with standard containers. What a change
// replaces is freed with the tree, not before, so a tree meant to be changed without end should be
// rebuilt now and then; the trees of this game are parsed, changed a little, printed and dropped.
class Value {
public:
    Value() noexcept { _n.bits = kOwner; }  // null
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value() { _ReleaseOwned(); }

    static Value Null() { return Value(); }
    static Value Flag(bool flag);
    static Value Number(float number);
    static Value Integer(long long integer);
    // Plain text; escaped when printed.
    static Value String(std::string_view text);
    // Text already in JSON-escaped form (as written between quotes); printed unchanged.
    static Value RawString(std::string_view text);
    static Value Array();
    static Value Object();

    Kind GetKind() const { return _n.kind; }
    bool IsNull() const { return _n.kind == Kind::Null; }
    bool IsFlag() const { return _n.kind == Kind::Flag; }
    bool IsNumber() const { return _n.kind == Kind::Number; }
    bool IsString() const { return _n.kind == Kind::String; }
    bool IsArray() const { return _n.kind == Kind::Array; }
    bool IsObject() const { return _n.kind == Kind::Object; }

    // The number's single-precision value; 0 for every other kind (true and false included).
    float AsFloat() const { return _n.kind == Kind::Number ? _n.number : 0.0f; }
    // Whether the number was an integer literal that fits a long long (or was made with Integer()).
    bool IsInteger() const { return _n.kind == Kind::Number && (_n.bits & kInteger); }
    // The exact integer when IsInteger(); otherwise the float truncated toward zero, saturated to
    // the long long range, NaN giving 0; 0 for other kinds.
    long long AsInteger() const;
    // The flag's value; false for every other kind.
    bool AsFlag() const { return _n.kind == Kind::Flag && (_n.bits & kFlag); }
    // The text as held: as written between the quotes for a string read from text, the plain
    // text for one made in code; empty for other kinds.
    Text AsString() const {
        return _n.kind == Kind::String ? Text(std::string_view(_n.chars, _n.size)) : Text();
    }
    // Whether AsString() is in escaped (as written) form.
    bool IsRawString() const { return _n.kind == Kind::String && (_n.bits & kRaw); }
    // The text with escapes resolved (surrogate pairs joined, a lone surrogate becomes U+FFFD).
    std::string DecodedString() const;

    // Members of an object or elements of an array; 0 for other kinds.
    std::size_t Size() const { return IsObject() || IsArray() ? _n.size : 0; }

    // The first member under `key`; null when absent or when this is not an object.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    // The first member under `key`, or a shared null node.
    const Value& Get(std::string_view key) const;
    // Members in document order (empty unless this is an object).
    std::span<const Member> Members() const;
    // Elements of an array (empty unless this is an array).
    std::span<const Value> Elements() const;
    // Element `index`, or a shared null node.
    const Value& At(std::size_t index) const;

    // Removes every member under `key` and appends the new one at the end. A value that is not
    // an object becomes an empty object first.
    Value& Set(std::string_view key, Value value);
    // Appends a member without looking for an existing one (builders of fresh objects).
    Value& Add(std::string_view key, Value value);
    // Appends an element. A value that is not an array becomes an empty array first.
    Value& Push(Value value);
    // Removes every member under `key`; returns how many were removed.
    std::size_t Remove(std::string_view key);

    // Compact text without white space. A number that is not an integer always prints with a
    // fraction or an exponent; a non-finite number prints as null.
    std::string Print() const;
    void PrintTo(std::string& out) const;

private:
    friend class detail::Parser;
    friend class detail::TreeCopy;
    friend class detail::Writer;

    static constexpr std::uint8_t kFlag = 1;     // a flag's value
    static constexpr std::uint8_t kInteger = 2;  // the number keeps an exact integer
    static constexpr std::uint8_t kRaw = 4;      // a string (or a member's key) as written
    static constexpr std::uint8_t kOwner = 8;    // a top-level value: holds a reference on its arena

    struct InTree {};
    // A node inside a tree (never destroyed on its own; its arena frees it).
    Value(const detail::Node& node, InTree) noexcept : _n(node) { _n.bits &= ~kOwner; }

    bool _IsOwner() const { return _n.bits & kOwner; }
    bool _HasPayload() const { return _n.kind >= Kind::String && _n.size > 0; }
    void _ReleaseOwned() noexcept;
    // The arena a change allocates in (a top-level value without one gets a new one).
    detail::Arena& _Arena();
    // Becomes an empty `kind`, keeping its arena.
    void _Become(Kind kind);
    // Takes `other` (a top-level value) into this node: its payload is used in place when it
    // lives in this node's arena and copied into it otherwise.
    void _Take(Value&& other);
    // Room for `count` members or elements.
    void _Reserve(std::size_t count);

    detail::Node _n;
};

struct Member {
    Text key;
    Value value;
    // Whether `key` is in escaped (as written) form; keys made in code are escaped when printed.
    bool rawKey = false;
};

// Limits and leniency of a parse. Every reader of outside input (saved progress, network, peers,
// downloaded text) sets limits that fit what it expects.
struct ParseOptions {
    static constexpr std::size_t kDefaultMaxDepth = 512;

    // Deepest nesting of arrays and objects; deeper input is an error. 0 means the default: the
    // tree is walked recursively, so there is always a ceiling.
    std::size_t maxDepth = kDefaultMaxDepth;
    // Largest accepted text in bytes; 0 means no size limit.
    std::size_t maxBytes = 0;
    // Strict follows the JSON grammar exactly. Lenient (the default, for hand-written files) also
    // takes a byte-order mark, // and /* */ comments, trailing commas, raw control characters and
    // unknown escapes inside strings, and the words NaN, Infinity and -Infinity.
    bool strict = false;
    // When set and the document is an object, receives the text of each of its members' values as
    // written (first to last character, views into the parsed text), in document order.
    std::vector<std::string_view>* memberTexts = nullptr;
};

struct ParseResult {
    Value value;
    std::string error;       // empty on success
    std::size_t offset = 0;  // byte offset of the error

    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

// Parses one document. Never throws; malformed or over-limit input gives an error and a null value.
ParseResult Parse(std::string_view text, const ParseOptions& options = {});

}  // namespace engine::json
