#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

enum class Kind : std::uint8_t { Null, Flag, Number, String, Array, Object };

// Name of a kind for log lines ("null", "flag", "number", "string", "array", "object").
const char* KindName(Kind kind);

struct Member;
namespace detail {
class Parser;
}

// One node of a JSON document.
//
// Numbers are single precision; a number written as an integer literal (or made with
// Integer()) also keeps its exact integer. Strings read from text keep exactly the characters
// between the quotes, escapes unresolved, and print back unchanged; strings made in code are
// plain text and are escaped when printed. Object members stay in document order; lookups take
// the first member of a duplicated key.
class Value {
public:
    Value() noexcept {}  // null
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value() { _Destroy(); }

    static Value Null();
    static Value Flag(bool flag);
    static Value Number(float number);
    static Value Integer(long long integer);
    // Plain text; escaped when printed.
    static Value String(std::string_view text);
    // Text already in JSON-escaped form (as written between quotes); printed unchanged.
    static Value RawString(std::string_view text);
    static Value Array();
    static Value Object();

    Kind GetKind() const { return _kind; }
    bool IsNull() const { return _kind == Kind::Null; }
    bool IsFlag() const { return _kind == Kind::Flag; }
    bool IsNumber() const { return _kind == Kind::Number; }
    bool IsString() const { return _kind == Kind::String; }
    bool IsArray() const { return _kind == Kind::Array; }
    bool IsObject() const { return _kind == Kind::Object; }

    // The number's single-precision value; 0 for every other kind (true and false included).
    float AsFloat() const { return _kind == Kind::Number ? _float : 0.0f; }
    // Whether the number was an integer literal that fits a long long (or was made with Integer()).
    bool IsInteger() const { return _kind == Kind::Number && _isInteger; }
    // The exact integer when IsInteger(); otherwise the float truncated toward zero, saturated to
    // the long long range, NaN giving 0; 0 for other kinds.
    long long AsInteger() const;
    // The flag's value; false for every other kind.
    bool AsFlag() const { return _kind == Kind::Flag && _flag; }
    // The text as held: as written between the quotes for a string read from text, the plain
    // text for one made in code; empty for other kinds.
    const std::string& AsString() const;
    // Whether AsString() is in escaped (as written) form.
    bool IsRawString() const { return _kind == Kind::String && _rawText; }
    // The text with escapes resolved (surrogate pairs joined, a lone surrogate becomes U+FFFD).
    std::string DecodedString() const;

    // Members of an object or elements of an array; 0 for other kinds.
    std::size_t Size() const;

    // The first member under `key`; null when absent or when this is not an object.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    // The first member under `key`, or a shared null node.
    const Value& Get(std::string_view key) const;
    // Members in document order (empty unless this is an object).
    const std::vector<Member>& Members() const;
    // Elements of an array (empty unless this is an array).
    const std::vector<Value>& Elements() const;
    // An array's elements for changing; a value that is not an array becomes an empty array first.
    std::vector<Value>& Elements();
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

    // Ends the payload of the current kind; the value is null afterwards.
    void _Destroy() noexcept;
    // Resets to an empty value of `kind`.
    void _Become(Kind kind);
    // Takes the scalars and the payload of `other`, leaving its payload moved-from.
    void _TakeFrom(Value& other) noexcept;

    Kind _kind = Kind::Null;
    bool _flag = false;
    bool _isInteger = false;
    bool _rawText = false;
    float _float = 0.0f;
    long long _integer = 0;
    // The payload of the kind: text of a string, members of an object, elements of an array.
    // Sharing the storage keeps nodes small, which is most of the cost of parsing.
    union {
        std::string _text;
        std::vector<Member> _members;
        std::vector<Value> _elements;
    };
};

struct Member {
    std::string key;
    Value value;
    // Whether `key` is in escaped (as written) form; keys made in code are escaped when printed.
    bool rawKey = false;
};

inline Value Value::Null() {
    return Value();
}

inline void Value::_Destroy() noexcept {
    switch (_kind) {
        case Kind::String:
            _text.~basic_string();
            break;
        case Kind::Object:
            _members.~vector();
            break;
        case Kind::Array:
            _elements.~vector();
            break;
        default:
            break;
    }
    _kind = Kind::Null;
}

inline void Value::_TakeFrom(Value& other) noexcept {
    _flag = other._flag;
    _isInteger = other._isInteger;
    _rawText = other._rawText;
    _float = other._float;
    _integer = other._integer;
    switch (other._kind) {
        case Kind::String:
            new (&_text) std::string(std::move(other._text));
            break;
        case Kind::Object:
            new (&_members) std::vector<Member>(std::move(other._members));
            break;
        case Kind::Array:
            new (&_elements) std::vector<Value>(std::move(other._elements));
            break;
        default:
            break;
    }
    _kind = other._kind;
}

inline Value::Value(Value&& other) noexcept {
    _TakeFrom(other);
}

inline Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // `other` may live inside this value (v = std::move(v.At(0))): take it before letting go.
        Value taken(std::move(other));
        _Destroy();
        _TakeFrom(taken);
    }
    return *this;
}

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
