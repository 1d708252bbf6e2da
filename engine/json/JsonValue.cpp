#include "engine/json/JsonValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/json/JsonText.h"

namespace engine::json {

namespace {

const Value& SharedNull() {
    static const Value null;
    return null;
}

const std::vector<Value>& NoElements() {
    static const std::vector<Value> none;
    return none;
}

const std::vector<Member>& NoMembers() {
    static const std::vector<Member> none;
    return none;
}

const std::string& NoText() {
    static const std::string none;
    return none;
}

}  // namespace

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Flag:
            return "flag";
        case Kind::Number:
            return "number";
        case Kind::String:
            return "string";
        case Kind::Array:
            return "array";
        case Kind::Object:
            return "object";
    }
    return "unknown";
}

Value::Value(const Value& other) {
    _flag = other._flag;
    _isInteger = other._isInteger;
    _rawText = other._rawText;
    _float = other._float;
    _integer = other._integer;
    switch (other._kind) {
        case Kind::String:
            new (&_text) std::string(other._text);
            break;
        case Kind::Object:
            new (&_members) std::vector<Member>(other._members);
            break;
        case Kind::Array:
            new (&_elements) std::vector<Value>(other._elements);
            break;
        default:
            break;
    }
    _kind = other._kind;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) *this = Value(other);
    return *this;
}

void Value::_Become(Kind kind) {
    _Destroy();
    _flag = false;
    _isInteger = false;
    _rawText = false;
    _float = 0.0f;
    _integer = 0;
    switch (kind) {
        case Kind::String:
            new (&_text) std::string();
            break;
        case Kind::Object:
            new (&_members) std::vector<Member>();
            break;
        case Kind::Array:
            new (&_elements) std::vector<Value>();
            break;
        default:
            break;
    }
    _kind = kind;
}

Value Value::Flag(bool flag) {
    Value v;
    v._Become(Kind::Flag);
    v._flag = flag;
    return v;
}

Value Value::Number(float number) {
    Value v;
    v._Become(Kind::Number);
    v._float = number;
    return v;
}

Value Value::Integer(long long integer) {
    Value v;
    v._Become(Kind::Number);
    v._float = static_cast<float>(integer);
    v._integer = integer;
    v._isInteger = true;
    return v;
}

Value Value::String(std::string_view text) {
    Value v;
    v._Become(Kind::String);
    v._text.assign(text);
    return v;
}

Value Value::RawString(std::string_view text) {
    Value v = String(text);
    v._rawText = true;
    return v;
}

Value Value::Array() {
    Value v;
    v._Become(Kind::Array);
    return v;
}

Value Value::Object() {
    Value v;
    v._Become(Kind::Object);
    return v;
}

long long Value::AsInteger() const {
    if (_kind != Kind::Number) return 0;
    if (_isInteger) return _integer;
    if (std::isnan(_float)) return 0;
    // 2^63 is exact in float; anything at or beyond it saturates.
    constexpr float kLimit = 9223372036854775808.0f;
    if (_float >= kLimit) return std::numeric_limits<long long>::max();
    if (_float < -kLimit) return std::numeric_limits<long long>::min();
    return static_cast<long long>(_float);
}

const std::string& Value::AsString() const {
    return _kind == Kind::String ? _text : NoText();
}

std::string Value::DecodedString() const {
    if (_kind != Kind::String) return {};
    return _rawText ? Unescape(_text) : _text;
}

std::size_t Value::Size() const {
    if (_kind == Kind::Object) return _members.size();
    if (_kind == Kind::Array) return _elements.size();
    return 0;
}

const Value* Value::Find(std::string_view key) const {
    if (_kind != Kind::Object) return nullptr;
    for (const Member& m : _members)
        if (m.key == key) return &m.value;
    return nullptr;
}

Value* Value::Find(std::string_view key) {
    return const_cast<Value*>(static_cast<const Value*>(this)->Find(key));
}

const Value& Value::Get(std::string_view key) const {
    const Value* v = Find(key);
    return v ? *v : SharedNull();
}

const std::vector<Member>& Value::Members() const {
    return _kind == Kind::Object ? _members : NoMembers();
}

const std::vector<Value>& Value::Elements() const {
    return _kind == Kind::Array ? _elements : NoElements();
}

std::vector<Value>& Value::Elements() {
    if (_kind != Kind::Array) _Become(Kind::Array);
    return _elements;
}

const Value& Value::At(std::size_t index) const {
    if (_kind != Kind::Array || index >= _elements.size()) return SharedNull();
    return _elements[index];
}

Value& Value::Set(std::string_view key, Value value) {
    Remove(key);
    return Add(key, std::move(value));
}

Value& Value::Add(std::string_view key, Value value) {
    if (_kind != Kind::Object) _Become(Kind::Object);
    Member& m = _members.emplace_back();
    m.key.assign(key);
    m.value = std::move(value);
    return m.value;
}

Value& Value::Push(Value value) {
    if (_kind != Kind::Array) _Become(Kind::Array);
    return _elements.emplace_back(std::move(value));
}

std::size_t Value::Remove(std::string_view key) {
    if (_kind != Kind::Object) return 0;
    auto end =
        std::remove_if(_members.begin(), _members.end(), [&](const Member& m) { return m.key == key; });
    std::size_t removed = static_cast<std::size_t>(_members.end() - end);
    _members.erase(end, _members.end());
    return removed;
}

std::string Value::Print() const {
    std::string out;
    PrintTo(out);
    return out;
}

void Value::PrintTo(std::string& out) const {
    switch (_kind) {
        case Kind::Null:
            out += "null";
            break;
        case Kind::Flag:
            out += _flag ? "true" : "false";
            break;
        case Kind::Number:
            if (_isInteger)
                AppendInteger(out, _integer);
            else
                AppendFloat(out, _float);
            break;
        case Kind::String:
            out.push_back('"');
            if (_rawText)
                out += _text;
            else
                AppendEscaped(out, _text);
            out.push_back('"');
            break;
        case Kind::Array: {
            out.push_back('[');
            bool first = true;
            for (const Value& e : _elements) {
                if (!first) out.push_back(',');
                first = false;
                e.PrintTo(out);
            }
            out.push_back(']');
            break;
        }
        case Kind::Object: {
            out.push_back('{');
            bool first = true;
            for (const Member& m : _members) {
                if (!first) out.push_back(',');
                first = false;
                out.push_back('"');
                if (m.rawKey)
                    out += m.key;
                else
                    AppendEscaped(out, m.key);
                out += "\":";
                m.value.PrintTo(out);
            }
            out.push_back('}');
            break;
        }
    }
}

}  // namespace engine::json
