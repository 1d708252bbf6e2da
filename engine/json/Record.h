#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"

// The record serialiser. A record lists its fields once:
//
//     struct Profile {
//         std::string nickname;
//         int xp = 0;
//         template <class V> void Fields(V& v) { v("nickname", nickname); v("xp", xp); }
//     };
//
// WriteRecord gives one compact object with the fields in declaration order; ReadRecord fills the
// fields present in the text with escapes resolved, keeps the current value of absent ones and
// ignores keys the record does not list. Field types: bool, the integer types, enums (as their
// integer), float, std::string, std::vector and std::map<std::string, ...> of these, and records.
namespace engine::json {

namespace detail {
struct FieldProbe {
    template <class T>
    void operator()(std::string_view, T&) {}
};
}  // namespace detail

template <class T>
concept Record = requires(T& t, detail::FieldProbe& probe) {
    t.Fields(probe);
};

// Outcome of a read. A text that does not parse, or is not an object, is an error and leaves the
// record untouched; a field holding the wrong kind of value is skipped (logged as a warning) and
// counted, and the rest is read.
struct RecordStatus {
    std::string error;
    int skippedFields = 0;

    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

// The limits a record reader applies unless told otherwise: strict grammar, nesting of 64, 16 MiB.
ParseOptions RecordParseOptions();

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
constexpr bool kIntegral = std::is_integral_v<T> && !std::is_same_v<T, bool>;

template <class T>
void WriteValue(std::string& out, const T& value);

class RecordWriter {
public:
    explicit RecordWriter(std::string& out) : _out(out) {}

    template <class T>
    void operator()(std::string_view key, const T& value) {
        _out.push_back(_first ? '{' : ',');
        _first = false;
        _out.push_back('"');
        AppendEscaped(_out, key);
        _out += "\":";
        WriteValue(_out, value);
    }

    void Finish() { _out += _first ? "{}" : "}"; }

private:
    std::string& _out;
    bool _first = true;
};

template <class T>
void WriteValue(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (kIntegral<T>) {
        if constexpr (std::is_signed_v<T>)
            AppendInteger(out, static_cast<long long>(value));
        else
            AppendUnsigned(out, static_cast<unsigned long long>(value));
    } else if constexpr (std::is_enum_v<T>) {
        WriteValue(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        AppendFloat(out, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.push_back('"');
        AppendEscaped(out, value);
        out.push_back('"');
    } else if constexpr (IsVector<T>::value) {
        out.push_back('[');
        bool first = true;
        for (const auto& element : value) {
            if (!first) out.push_back(',');
            first = false;
            WriteValue(out, element);
        }
        out.push_back(']');
    } else if constexpr (IsStringMap<T>::value) {
        out.push_back('{');
        bool first = true;
        for (const auto& [key, element] : value) {
            if (!first) out.push_back(',');
            first = false;
            out.push_back('"');
            AppendEscaped(out, key);
            out += "\":";
            WriteValue(out, element);
        }
        out.push_back('}');
    } else if constexpr (Record<T>) {
        RecordWriter writer(out);
        // Fields() is written once for reading and writing, so it is not const; the writer only reads.
        const_cast<T&>(value).Fields(writer);
        writer.Finish();
    } else {
        static_assert(sizeof(T) == 0, "this field type is not supported by the record serialiser");
    }
}

// The first member whose key, escapes resolved, equals `key`.
const Value* FindField(const Value& object, std::string_view key);

// Logs a skipped field and counts it.
void SkipField(RecordStatus& status, std::string_view key, const Value& node, const char* expected);

template <class T>
bool ReadValue(const Value& node, T& out, RecordStatus& status);

class RecordReader {
public:
    RecordReader(const Value& object, RecordStatus& status) : _object(object), _status(status) {}

    template <class T>
    void operator()(std::string_view key, T& field) {
        const Value* node = FindField(_object, key);
        if (!node) return;
        T value = field;
        if (ReadValue(*node, value, _status))
            field = std::move(value);
        else
            SkipField(_status, key, *node, ExpectedName<T>());
    }

    template <class T>
    static const char* ExpectedName() {
        if constexpr (std::is_same_v<T, bool>) return "true or false";
        if constexpr (kIntegral<T> || std::is_enum_v<T>) return "an integer in range";
        if constexpr (std::is_same_v<T, float>) return "a finite number";
        if constexpr (std::is_same_v<T, std::string>) return "a string";
        if constexpr (IsVector<T>::value) return "an array";
        return "an object";
    }

private:
    const Value& _object;
    RecordStatus& _status;
};

template <class T>
bool ReadInteger(const Value& node, T& out) {
    if (!node.IsInteger()) return false;
    long long v = node.AsInteger();
    if constexpr (std::is_signed_v<T>) {
        if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
            v > static_cast<long long>(std::numeric_limits<T>::max()))
            return false;
    } else {
        if (v < 0 || static_cast<unsigned long long>(v) > std::numeric_limits<T>::max()) return false;
    }
    out = static_cast<T>(v);
    return true;
}

template <class T>
bool ReadValue(const Value& node, T& out, RecordStatus& status) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!node.IsFlag()) return false;
        out = node.AsFlag();
        return true;
    } else if constexpr (kIntegral<T>) {
        return ReadInteger(node, out);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(node, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        if (node.IsNull()) return true;  // a non-finite number is written as null: keep the field
        // A literal beyond float's range is bad data, not an infinity to carry on with.
        if (!node.IsNumber() || !std::isfinite(node.AsFloat())) return false;
        out = node.AsFloat();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (node.IsNull()) {  // other writers put null for no text
            out.clear();
            return true;
        }
        if (!node.IsString()) return false;
        out = node.DecodedString();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!node.IsArray()) return false;
        T result;
        result.reserve(node.Size());
        for (const Value& element : node.Elements()) {
            typename T::value_type item{};
            if (!ReadValue(element, item, status)) return false;
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        if (!node.IsObject()) return false;
        T result;
        for (const Member& m : node.Members()) {
            typename T::mapped_type item{};
            if (!ReadValue(m.value, item, status)) return false;
            result.emplace(m.rawKey ? Unescape(m.key) : m.key, std::move(item));  // first of a duplicate wins
        }
        out = std::move(result);
        return true;
    } else if constexpr (Record<T>) {
        if (!node.IsObject()) return false;
        RecordReader reader(node, status);
        out.Fields(reader);
        return true;
    } else {
        static_assert(sizeof(T) == 0, "this field type is not supported by the record serialiser");
        return false;
    }
}

}  // namespace detail

template <Record T>
void WriteRecordTo(std::string& out, const T& record) {
    detail::WriteValue(out, record);
}

template <Record T>
std::string WriteRecord(const T& record) {
    std::string out;
    WriteRecordTo(out, record);
    return out;
}

// Fills `record` from an object node of a tree already parsed.
template <Record T>
RecordStatus ReadRecord(const Value& object, T& record) {
    RecordStatus status;
    if (!object.IsObject()) {
        status.error = std::string("a record must be an object, not ") + KindName(object.GetKind());
        return status;
    }
    detail::RecordReader reader(object, status);
    record.Fields(reader);
    return status;
}

// Parses `text` (with `options`, RecordParseOptions() by default) and fills `record`.
template <Record T>
RecordStatus ReadRecord(std::string_view text, T& record,
                        const ParseOptions& options = RecordParseOptions()) {
    ParseResult parsed = Parse(text, options);
    if (!parsed) {
        RecordStatus status;
        status.error = parsed.error;
        return status;
    }
    return ReadRecord(parsed.value, record);
}

}  // namespace engine::json
