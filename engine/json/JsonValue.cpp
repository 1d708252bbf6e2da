/*
 * Builds, copies, edits and prints JSON trees whose texts, elements and members lie in arenas. A
 * top-level value has the kOwner bit and holds a reference to its arena, if it has one; a node
 * inside a tree points to the same arena without holding it. Moves share or hand over an arena
 * where they can, while copies, and moves into a tree of another arena, go through TreeCopy. Add
 * and Push first make room, then place a null node that knows its arena, then let _Take fill it.
 * Printing walks the tree once with a Writer that appends to the caller's string.
 */
#include "engine/json/JsonValue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "engine/json/JsonArena.h"
#include "engine/json/JsonText.h"

namespace engine::json {

namespace detail {

// Deep copies of a tree into an arena.
class TreeCopy {
public:
    // The bytes a copy of the payload of `v` takes, as the arena rounds them.
    static std::size_t Footprint(const Value& v) {
        const Node& n = v._n;
        switch (n.kind) {
            case Kind::String:
                return Round(n.size);
            case Kind::Array: {
                // Counts the elements in use, not the capacity, because the copy is allocated
                // without spare room. Each allocation is rounded by itself, as the arena does it.
                std::size_t bytes = Round(n.size * sizeof(Value));
                for (std::uint32_t i = 0; i < n.size; ++i)
                    bytes += Footprint(n.elements[i]);
                return bytes;
            }
            case Kind::Object: {
                std::size_t bytes = Round(n.size * sizeof(Member));
                for (std::uint32_t i = 0; i < n.size; ++i)
                    bytes += Round(n.members[i].key.size()) + Footprint(n.members[i].value);
                return bytes;
            }
            default:
                return 0;
        }
    }

    // `to` becomes a node of `arena` holding a copy of `from`.
    static void CopyInto(Arena& arena, const Value& from, Node& to) {
        const Node& n = from._n;
        // Takes over kind, flags, size and scalar values in one go; the pointers and capacity that
        // still refer to the source are replaced below.
        to = n;
        // A node inside a tree must not carry the owner bit, or it would release an arena it holds
        // no reference to.
        to.bits &= static_cast<std::uint8_t>(~Value::kOwner);
        to.arena = &arena;
        switch (n.kind) {
            case Kind::String:
                to.chars = CopyText(arena, std::string_view(n.chars, n.size));
                break;
            case Kind::Array: {
                to.capacity = n.size;
                to.elements = n.size ? arena.AllocateArray<Value>(n.size) : nullptr;
                for (std::uint32_t i = 0; i < n.size; ++i) {
                    Node child;
                    CopyInto(arena, n.elements[i], child);
                    // The array is raw memory, so the element is constructed in place from the
                    // finished child node.
                    new (&to.elements[i]) Value(child, Value::InTree{});
                }
                break;
            }
            case Kind::Object: {
                to.capacity = n.size;
                to.members = n.size ? arena.AllocateArray<Member>(n.size) : nullptr;
                for (std::uint32_t i = 0; i < n.size; ++i) {
                    const Member& m = n.members[i];
                    Node child;
                    CopyInto(arena, m.value, child);
                    // rawKey goes along with the key, since it tells the printer whether the
                    // characters are already escaped.
                    new (&to.members[i]) Member{Text(std::string_view(CopyText(arena, m.key), m.key.size())),
                                                Value(child, Value::InTree{}), m.rawKey};
                }
                break;
            }
            default:
                break;
        }
    }

    // The copy has no terminator, so the length must be kept beside it. Empty text takes no arena
    // memory and gives null.
    static const char* CopyText(Arena& arena, std::string_view text) {
        if (text.empty()) return nullptr;
        char* chars = arena.AllocateArray<char>(text.size());
        std::memcpy(chars, text.data(), text.size());
        return chars;
    }

private:
    // Rounds up to a multiple of 8: 13 becomes 16, while 0 stays 0.
    static std::size_t Round(std::size_t bytes) { return (bytes + 7) & ~std::size_t{7}; }
};

// Compact printing into a string grown in large steps, writing through a raw cursor. Room is
// made once per node: kSlack covers its separator, brackets and any scalar but text.
class Writer {
public:
    // Keeps what `out` already holds and writes after it. The string is longer than its real
    // content until the destructor trims it, so it must not be read while the writer lives.
    Writer(std::string& out, std::size_t hint) : _out(out) {
        const std::size_t used = out.size();
        out.resize(used + std::max(hint, 4 * kSlack));
        _p = out.data() + used;
        _end = out.data() + out.size();
    }
    ~Writer() { _out.resize(static_cast<std::size_t>(_p - _out.data())); }

    // Writes `v`; kSlack bytes of room are there when it is called.
    void Write(const Value& v) {
        const Node& n = v._n;
        switch (n.kind) {
            case Kind::Null:
                _Copy("null", 4);
                break;
            case Kind::Flag:
                if (n.bits & Value::kFlag)
                    _Copy("true", 4);
                else
                    _Copy("false", 5);
                break;
            case Kind::Number:
                // An integer prints from its exact 64-bit field, because the float beside it may
                // have been rounded.
                _p = (n.bits & Value::kInteger) ? WriteInteger(_p, n.integer) : WriteFloat(_p, n.number);
                break;
            case Kind::String:
                _Quoted(n.chars, n.size, n.bits & Value::kRaw);
                break;
            case Kind::Array:
                *_p++ = '[';
                for (std::uint32_t i = 0; i < n.size; ++i) {
                    // One byte for the comma, and the kSlack that Write expects on entry.
                    _Room(kSlack + 1);
                    if (i) *_p++ = ',';
                    Write(n.elements[i]);
                }
                // The last child may have used up the room made for it, so the closing bracket
                // needs its own.
                _Room(kSlack);
                *_p++ = ']';
                break;
            case Kind::Object:
                *_p++ = '{';
                for (std::uint32_t i = 0; i < n.size; ++i) {
                    const Member& m = n.members[i];
                    _Room(kSlack + 1);
                    if (i) *_p++ = ',';
                    _Quoted(m.key.data(), m.key.size(), m.rawKey);
                    // The key may have used up the room, so there must be space again for the
                    // colon and for what Write expects.
                    _Room(kSlack + 1);
                    *_p++ = ':';
                    Write(m.value);
                }
                _Room(kSlack);
                *_p++ = '}';
                break;
        }
    }

private:
    static constexpr std::size_t kSlack = std::max<std::size_t>(kMaxNumberText, 16);

    void _Room(std::size_t bytes) {
        if (static_cast<std::size_t>(_end - _p) < bytes) [[unlikely]]
            _Grow(bytes);
    }
    // Resizing may move the buffer, so the cursor is kept as an offset and both pointers are
    // rebuilt. Doubling keeps the number of regrowths small for a long document.
    void _Grow(std::size_t bytes) {
        const std::size_t used = static_cast<std::size_t>(_p - _out.data());
        _out.resize(std::max(_out.size() * 2, used + bytes));
        _p = _out.data() + used;
        _end = _out.data() + _out.size();
    }
    // Most texts of a document are a few bytes long: a loop beats a call for those.
    void _Copy(const char* text, std::size_t length) {
        // This branch also takes empty text, whose pointer may be null, without reading from it.
        if (length <= 8) {
            for (std::size_t i = 0; i < length; ++i)
                _p[i] = text[i];
        } else {
            std::memcpy(_p, text, length);
        }
        _p += length;
    }
    void _Quoted(const char* chars, std::size_t size, bool raw) {
        // Raw text still has its escapes from the source, so it goes out as it is; escaping it
        // again would double the backslashes.
        if (raw) {
            _Room(size + 2);
            *_p++ = '"';
            _Copy(chars, size);
            *_p++ = '"';
            return;
        }
        *_p++ = '"';
        // In slices, so that a long text never needs six times its length at once.
        constexpr std::size_t kSliceBytes = 4096;
        const std::string_view text(chars, size);
        // A slice asks for at most 4096 * 6 = 24576 bytes. It may cut a UTF-8 sequence in two
        // without harm, since escaping looks at single bytes and passes those through.
        for (std::size_t at = 0; at < text.size(); at += kSliceBytes) {
            const std::string_view slice = text.substr(at, kSliceBytes);
            _Room(slice.size() * 6);
            _p = WriteEscaped(_p, slice);
        }
        _Room(1);
        *_p++ = '"';
    }

    std::string& _out;
    char* _p;
    char* _end;
};

}  // namespace detail

namespace {

// One null that lives until the program ends, so a failed lookup can return a reference and
// lookups can be chained.
const Value& SharedNull() {
    static const Value null;
    return null;
}

// Node sizes are 32-bit; a larger count throws here and is not cut short.
std::uint32_t CheckedSize(std::size_t size) {
    if (size > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("JSON node too large");
    return static_cast<std::uint32_t>(size);
}

}  // namespace

std::string operator+(const std::string& left, Text right) {
    std::string out;
    out.reserve(left.size() + right.size());
    out += left;
    out += right;
    return out;
}

// Appends in the buffer of the temporary, so a chain of additions need not start a new string at
// each step.
std::string operator+(std::string&& left, Text right) {
    left += right;
    return std::move(left);
}

std::string operator+(const char* left, Text right) {
    std::string out(left);
    out += right;
    return out;
}

std::string operator+(Text left, const std::string& right) {
    std::string out(left);
    out += right;
    return out;
}

std::string operator+(Text left, const char* right) {
    std::string out(left);
    out += right;
    return out;
}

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

// Leaves the node as it was, so the caller must overwrite it or be done with it.
void Value::_ReleaseOwned() noexcept {
    if ((_n.bits & kOwner) && _n.arena) _n.arena->Release();
}

Value::Value(const Value& other) {
    if (other._HasPayload()) {
        // Sized for the whole copy up front, from a first walk over the tree.
        detail::Arena* arena = detail::Arena::Create(detail::TreeCopy::Footprint(other));
        detail::TreeCopy::CopyInto(*arena, other, _n);
    } else {
        _n = other._n;
        _n.arena = nullptr;
        // An empty array or object may still have spare capacity in the other arena. Capacity must
        // be zero here, because Add and Push count on _Reserve to create the arena when there is
        // none.
        if (_n.kind >= Kind::String) {
            _n.integer = 0;  // no payload: no pointer into another arena
            _n.capacity = 0;
        }
    }
    // Set last, since both branches replace the bits: CopyInto clears the owner bit and the plain
    // copy takes those of `other`.
    _n.bits |= kOwner;
}

Value::Value(Value&& other) noexcept : _n(other._n) {
    if (other._IsOwner()) {
        // The arena reference passes over as it is, so the source becomes a null without an arena.
        other._n = detail::Node();
        other._n.bits = kOwner;
        return;
    }
    // A node inside a tree: the value shares the tree's arena and the node is left null.
    _n.bits |= kOwner;
    if (_HasPayload()) {
        // The extra reference keeps the whole arena alive as long as this value, even after the
        // tree it came from is gone.
        _n.arena->AddRef();
    } else {
        _n.arena = nullptr;
        if (_n.kind >= Kind::String) {
            _n.integer = 0;
            _n.capacity = 0;
        }
    }
    detail::Arena* arena = other._n.arena;
    other._n = detail::Node();
    // The emptied node stays part of its tree, and a later assignment to it needs the arena.
    other._n.arena = arena;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    // `other` may live inside this value (v = std::move(v.At(0))): take it before letting go.
    Value taken(std::move(other));
    if (_IsOwner()) {
        _ReleaseOwned();
        _n = taken._n;
        // Emptied so that the arena reference has a single holder.
        taken._n = detail::Node();
        taken._n.bits = kOwner;
    } else {
        _Take(std::move(taken));
    }
    return *this;
}

Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    if (_IsOwner()) {
        *this = Value(other);
    } else {
        // Built aside and stored last, because `other` may contain this node or lie below it.
        // Writing into _n at once would change the source during the copy.
        detail::Node copy;
        detail::TreeCopy::CopyInto(*_n.arena, other, copy);
        _n = copy;
    }
    return *this;
}

// Fills a node inside a tree, which must already have its arena. A payload from another arena is
// copied in; one from this arena is just linked, whatever its size.
void Value::_Take(Value&& other) {
    detail::Arena* arena = _n.arena;
    if (other._HasPayload() && other._n.arena != arena) {
        detail::Node copy;
        detail::TreeCopy::CopyInto(*arena, other, copy);
        _n = copy;
        return;
    }
    // No payload, or one already in this arena (which outlives `other`'s reference to it).
    _n = other._n;
    // `other` came in as a top-level value; the node it turns into must not own.
    _n.bits &= static_cast<std::uint8_t>(~kOwner);
    _n.arena = arena;
    if (!_HasPayload() && _n.kind >= Kind::String) {
        _n.integer = 0;
        _n.capacity = 0;
    }
}

detail::Arena& Value::_Arena() {
    if (!_n.arena) _n.arena = detail::Arena::Create(0);  // only a top-level value has none
    return *_n.arena;
}

// Drops the old content and the kind's flags but keeps the arena and the owner bit, so the value
// stays at its place in the tree.
void Value::_Become(Kind kind) {
    detail::Arena* arena = _n.arena;
    const std::uint8_t owner = _n.bits & kOwner;
    _n = detail::Node();
    _n.kind = kind;
    _n.bits = owner;
    _n.arena = arena;
}

// Capacity goes 0, 4, 8, 16 and so on, unless `count` asks for more. Growing moves the nodes to a
// new array: a reference or span obtained earlier still shows the old one, and changes made
// through it do not reach the tree.
void Value::_Reserve(std::size_t count) {
    if (count <= _n.capacity) return;
    const std::size_t capacity = CheckedSize(std::max<std::size_t>({count, 4, std::size_t{_n.capacity} * 2}));
    detail::Arena& arena = _Arena();
    // The old array stays in the arena; its nodes are copied bit for bit, as nodes never own.
    if (_n.kind == Kind::Object) {
        Member* members = arena.AllocateArray<Member>(capacity);
        for (std::uint32_t i = 0; i < _n.size; ++i) {
            const Member& m = _n.members[i];
            new (&members[i]) Member{m.key, Value(m.value._n, InTree{}), m.rawKey};
        }
        _n.members = members;
    } else {
        Value* elements = arena.AllocateArray<Value>(capacity);
        for (std::uint32_t i = 0; i < _n.size; ++i)
            new (&elements[i]) Value(_n.elements[i]._n, InTree{});
        _n.elements = elements;
    }
    _n.capacity = static_cast<std::uint32_t>(capacity);
}

Value Value::Flag(bool flag) {
    Value v;
    v._n.kind = Kind::Flag;
    if (flag) v._n.bits |= kFlag;
    return v;
}

Value Value::Number(float number) {
    Value v;
    v._n.kind = Kind::Number;
    v._n.number = number;
    return v;
}

Value Value::Integer(long long integer) {
    Value v;
    v._n.kind = Kind::Number;
    v._n.integer = integer;
    // The float is kept as well and may be rounded: 16777217 is stored as 16777216. The kInteger
    // bit tells readers to prefer the exact field.
    v._n.number = static_cast<float>(integer);
    v._n.bits |= kInteger;
    return v;
}

Value Value::String(std::string_view text) {
    Value v;
    v._n.kind = Kind::String;
    v._n.size = CheckedSize(text.size());
    v._n.chars = nullptr;
    // Empty text needs no arena; size 0 and a null pointer describe it.
    if (!text.empty()) {
        v._n.arena = detail::Arena::Create(text.size());
        v._n.chars = detail::TreeCopy::CopyText(*v._n.arena, text);
    }
    return v;
}

// For text that still has its JSON escapes: DecodedString resolves them and printing writes them
// unchanged.
Value Value::RawString(std::string_view text) {
    Value v = String(text);
    v._n.bits |= kRaw;
    return v;
}

// No arena yet; the first Push creates it through _Reserve.
Value Value::Array() {
    Value v;
    v._n.kind = Kind::Array;
    return v;
}

Value Value::Object() {
    Value v;
    v._n.kind = Kind::Object;
    return v;
}

long long Value::AsInteger() const {
    if (_n.kind != Kind::Number) return 0;
    if (_n.bits & kInteger) return _n.integer;
    const float f = _n.number;
    // NaN fails both range tests below and would reach the cast, whose result is then undefined.
    if (std::isnan(f)) return 0;
    // 2^63 is exact in float; anything at or beyond it saturates.
    constexpr float kLimit = 9223372036854775808.0f;
    if (f >= kLimit) return std::numeric_limits<long long>::max();
    // Strictly less, because -2^63 itself fits. Within the limits the cast drops the fraction: 2.9
    // gives 2 and -2.9 gives -2.
    if (f < -kLimit) return std::numeric_limits<long long>::min();
    return static_cast<long long>(f);
}

std::string Value::DecodedString() const {
    if (_n.kind != Kind::String) return {};
    return IsRawString() ? Unescape(AsString()) : std::string(AsString());
}

// A linear search in which the first of several equal keys wins. rawKey is not consulted.
const Value* Value::Find(std::string_view key) const {
    if (_n.kind != Kind::Object) return nullptr;
    for (std::uint32_t i = 0; i < _n.size; ++i)
        if (_n.members[i].key == key) return &_n.members[i].value;
    return nullptr;
}

Value* Value::Find(std::string_view key) {
    return const_cast<Value*>(static_cast<const Value*>(this)->Find(key));
}

// A missing key, a value that is not an object and a stored null look alike here; Find tells a
// missing key from a null.
const Value& Value::Get(std::string_view key) const {
    const Value* v = Find(key);
    return v ? *v : SharedNull();
}

std::span<const Member> Value::Members() const {
    if (_n.kind != Kind::Object || _n.size == 0) return {};
    return {_n.members, _n.size};
}

std::span<const Value> Value::Elements() const {
    if (_n.kind != Kind::Array || _n.size == 0) return {};
    return {_n.elements, _n.size};
}

const Value& Value::At(std::size_t index) const {
    if (_n.kind != Kind::Array || index >= _n.size) return SharedNull();
    return _n.elements[index];
}

// Removes every member with this key and appends the new one, so the key moves to the end: a, b, a
// becomes b, a.
Value& Value::Set(std::string_view key, Value value) {
    Remove(key);
    return Add(key, std::move(value));
}

// Does not look for an existing member, so equal keys can pile up; Set replaces them. A value of
// another kind loses its content and becomes an object.
Value& Value::Add(std::string_view key, Value value) {
    if (_n.kind != Kind::Object) _Become(Kind::Object);
    _Reserve(std::size_t{_n.size} + 1);
    // Must follow _Reserve, which creates the arena on the first growth.
    detail::Arena& arena = *_n.arena;
    detail::Node slot;
    slot.arena = &arena;
    const Text copiedKey(std::string_view(detail::TreeCopy::CopyText(arena, key), key.size()));
    Member* m = new (&_n.members[_n.size]) Member{copiedKey, Value(slot, InTree{}), false};
    // Counted while it is still null, so the object is already consistent if _Take throws while
    // copying.
    ++_n.size;
    m->value._Take(std::move(value));
    return m->value;
}

Value& Value::Push(Value value) {
    if (_n.kind != Kind::Array) _Become(Kind::Array);
    _Reserve(std::size_t{_n.size} + 1);
    // The new element starts as a null that knows its arena, which _Take compares with that of
    // `value`.
    detail::Node slot;
    slot.arena = _n.arena;
    Value* e = new (&_n.elements[_n.size]) Value(slot, InTree{});
    ++_n.size;
    e->_Take(std::move(value));
    return *e;
}

// Closes the gaps in place and keeps the order. Removing a from a, b, a, c moves b to 0 and c to 1
// and returns 2. The capacity stays, so a following Add can reuse the room.
std::size_t Value::Remove(std::string_view key) {
    if (_n.kind != Kind::Object) return 0;
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < _n.size; ++i) {
        const Member& m = _n.members[i];
        if (m.key == key) continue;
        if (kept != i) new (&_n.members[kept]) Member{m.key, Value(m.value._n, InTree{}), m.rawKey};
        ++kept;
    }
    const std::size_t removed = _n.size - kept;
    _n.size = kept;
    return removed;
}

std::string Value::Print() const {
    std::string out;
    PrintTo(out);
    return out;
}

void Value::PrintTo(std::string& out) const {
    // A parsed document prints to about its own length.
    const std::size_t hint = _IsOwner() && _n.arena ? _n.arena->SourceBytes() : 0;
    // The writer's destructor trims `out` when this function returns.
    detail::Writer writer(out, hint);
    writer.Write(*this);
}

}  // namespace engine::json
