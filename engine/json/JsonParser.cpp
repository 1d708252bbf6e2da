/*
 * Reads a JSON text into a tree of nodes held in one arena. Parse checks the size limit and hands
 * over to Parser::Run, which copies the text into the arena, reads one value from it and requires
 * that nothing but space follows. The reading methods share the cursor _p and return false on
 * failure, so an error unwinds through every level without further reading. The first error is
 * kept with its offset and comes back in the result, while a failed allocation throws.
 */
#include <charconv>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "engine/json/JsonArena.h"
#include "engine/json/JsonValue.h"

namespace engine::json {

namespace detail {

namespace {

// Bytes that end a plain run inside a string: the quote, the backslash and control characters.
struct StringStops {
    bool stop[256] = {};
    // Runs at compile time and marks 34 of the 256 byte values. Bytes from 0x80 up are not stops,
    // so UTF-8 text passes through a string as ordinary characters, without being checked.
    constexpr StringStops() {
        for (int c = 0; c < 0x20; ++c)
            stop[c] = true;
        // Through unsigned char here and at the lookup, because a plain char may be signed and
        // would index below the table.
        stop[static_cast<unsigned char>('"')] = true;
        stop[static_cast<unsigned char>('\\')] = true;
    }
};
constexpr StringStops kStringStops;

}  // namespace

// Recursive-descent reader over one text. Depth is bounded by the options, so recursion is too.
//
// The tree goes into one arena that first takes a copy of the text, so every string and key is a
// view of that copy. Members and elements gather on two stacks shared by all levels and move into
// an array of the exact size when their object or array closes.
class Parser {
public:
    // Keeps only a view of the text, which must stay alive until Run is done. A maxDepth of 0
    // means the default limit, not unlimited depth.
    Parser(std::string_view text, const ParseOptions& options)
        : _text(text),
          _strict(options.strict),
          _maxDepth(options.maxDepth == 0 ? ParseOptions::kDefaultMaxDepth : options.maxDepth),
          _memberTexts(options.memberTexts) {
        if (_memberTexts) _memberTexts->clear();
        _members.reserve(64);
        _elements.reserve(64);
    }

    ParseResult Run() {
        ParseResult result;
        // Nodes take about four times the text of a configuration-like document; a first block
        // that is too large costs nothing until it is touched.
        const std::size_t nodes = std::min<std::size_t>(_text.size() * 4, std::size_t{64} << 20);
        // Room for the copy of the text, the estimated nodes (at most 64 MiB) and a little slack.
        // A text of 1000 bytes asks for 1000 + 4000 + 512 = 5512 bytes; a tree that needs more
        // makes the arena add blocks.
        _arena = Arena::Create(_text.size() + nodes + 512);
        _arena->SetSourceBytes(_text.size());
        char* copy = _arena->AllocateArray<char>(_text.size());
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!_text.empty()) std::memcpy(copy, _text.data(), _text.size());
        _begin = _p = copy;
        _end = copy + _text.size();

        Node root;
        // A UTF-8 byte order mark is skipped when lenient. In strict mode it stays and is refused
        // as an unexpected character. Offsets count from the start of the text, so a skipped mark
        // is included in them.
        if (!_strict && _end - _p >= 3 && std::memcmp(_p, "\xEF\xBB\xBF", 3) == 0) _p += 3;
        if (_SkipSpace() && _p == _end) _Fail("empty document");
        // The conditions run in order and stop at the first failure. An error already recorded,
        // such as an unterminated comment before the value, keeps the value from being read at
        // all.
        if (_error.empty() && _ParseValue(root, 0) && _SkipSpace() && _p != _end)
            _Fail("unexpected text after the document");
        if (!_error.empty()) {
            result.offset = _errorOffset;
            result.error = _Describe();
            _arena->Release();  // the text the description walked goes with it
            if (_memberTexts) _memberTexts->clear();
            return result;
        }
        // Relies on the order of Kind: those from String on are the ones with content in the
        // arena. A number, a literal or an empty string, object or array has nothing there to keep
        // alive, so the arena is given up at once.
        if (root.kind >= Kind::String && root.size > 0) {
            root.arena = _arena;  // the result holds the arena's one reference
        } else {
            _arena->Release();
            root.arena = nullptr;
        }
        // Only the root gets the owner mark. Values inside the tree are built with InTree and take
        // no reference of their own here.
        root.bits |= Value::kOwner;
        result.value._n = root;
        return result;
    }

private:
    // A member waiting on the _members stack until its object closes. The key is a view into the
    // arena's copy of the text, so moving the record around copies no characters.
    struct PendingMember {
        const char* key;
        std::uint32_t keySize;
        Node value;
    };

    // Keeps only the first error, the one nearest the cause. The offset is wherever _p stands, so
    // callers leave _p on the offending byte before calling. It returns false so that a caller can
    // fail and return in one statement.
    bool _Fail(const char* message) {
        if (_error.empty()) {
            _error = message;
            _errorOffset = static_cast<std::size_t>(_p - _begin);
        }
        return false;
    }

    std::string _Describe() const {
        std::size_t line = 1, column = 1;
        for (const char* q = _begin; q < _begin + _errorOffset; ++q) {
            if (*q == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return _error + " at line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    // Skips white space (and comments when lenient). False on an unterminated comment.
    [[gnu::always_inline]] bool _SkipSpace() {
        // A slash takes the slow path because it may open a comment. The end of the text goes
        // there too and simply returns true, so callers check _p against _end themselves.
        if (_p<_end&& static_cast<unsigned char>(*_p)> ' ' && *_p != '/') return true;  // compact text
        return _SkipSpaceAndComments();
    }

    bool _SkipSpaceAndComments() {
        while (_p < _end) {
            char c = *_p;
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                ++_p;
            } else if (c == '/' && !_strict && _end - _p >= 2 && _p[1] == '/') {
                // Stops on the newline, which the next round skips as white space.
                while (_p < _end && *_p != '\n')
                    ++_p;
            } else if (c == '/' && !_strict && _end - _p >= 2 && _p[1] == '*') {
                const char* close = nullptr;
                // The search begins after the opening two characters, so a slash, star, slash does
                // not close itself. _p stays at the opening until the end is found, which makes
                // the error point to where the comment began.
                for (const char* q = _p + 2; q + 1 < _end; ++q) {
                    if (q[0] == '*' && q[1] == '/') {
                        close = q;
                        break;
                    }
                }
                if (!close) return _Fail("unterminated comment");
                _p = close + 2;
            } else {
                break;
            }
        }
        return true;
    }

    // Moves _p only on a full match. What follows the word is not looked at: for "trueish" the
    // cursor stops before "ish", and the caller then refuses it as neither a separator nor an end.
    bool _Word(const char* word) {
        std::size_t n = std::strlen(word);
        if (static_cast<std::size_t>(_end - _p) < n || std::memcmp(_p, word, n) != 0) return false;
        _p += n;
        return true;
    }

    // Expects _p on the first byte of the value, with white space already skipped by the caller.
    // The depth passed in is that of the enclosing container, 0 for the root, so a root array is
    // at depth 1. The first byte alone decides the kind, and whatever matches no case is tried as
    // a number.
    bool _ParseValue(Node& out, std::size_t depth) {
        out = Node();
        out.arena = _arena;
        if (_p >= _end) return _Fail("unexpected end of text");
        switch (*_p) {
            case '{':
                return _ParseObject(out, depth + 1);
            case '[':
                return _ParseArray(out, depth + 1);
            case '"': {
                out.kind = Kind::String;
                // Escapes are only checked here, not decoded; the raw mark says that the
                // characters are still as written in the text.
                out.bits = Value::kRaw;
                std::uint32_t size = 0;
                if (!_ParseString(out.chars, size)) return false;
                out.size = size;
                return true;
            }
            case 't':
                if (!_Word("true")) return _Fail("invalid literal");
                out.kind = Kind::Flag;
                out.bits = Value::kFlag;
                return true;
            case 'f':
                if (!_Word("false")) return _Fail("invalid literal");
                out.kind = Kind::Flag;
                return true;
            case 'n':
                if (!_Word("null")) return _Fail("invalid literal");
                // A freshly made Node already stands for null, so nothing is set.
                return true;
            case 'N':
                if (_strict || !_Word("NaN")) return _Fail("invalid literal");
                out.kind = Kind::Number;
                out.number = std::numeric_limits<float>::quiet_NaN();
                return true;
            case 'I':
                if (_strict || !_Word("Infinity")) return _Fail("invalid literal");
                out.kind = Kind::Number;
                out.number = std::numeric_limits<float>::infinity();
                return true;
            default:
                return _ParseNumber(out);
        }
    }

    bool _Enter(std::size_t depth) {
        // With a limit of 2, [[1]] is read and [[[1]]] fails at its third bracket.
        if (depth > _maxDepth) return _Fail("nesting deeper than the limit");
        return true;
    }

    // Stores the count in the node's 32-bit size after checking that it fits. Capacity equals size
    // because the array is allocated at exactly that length.
    bool _Close(Node& out, std::size_t count) {
        if (count > std::numeric_limits<std::uint32_t>::max()) return _Fail("too many members or elements");
        out.size = static_cast<std::uint32_t>(count);
        out.capacity = out.size;
        return true;
    }

    bool _ParseObject(Node& out, std::size_t depth) {
        if (!_Enter(depth)) return false;
        out.kind = Kind::Object;
        ++_p;  // '{'
        if (!_SkipSpace()) return false;
        if (_p < _end && *_p == '}') {
            ++_p;
            return true;
        }
        // Members from here up belong to this object, those below to the objects around it. In
        // {"a":1,"b":{"c":2,"d":3}} the inner object starts with base 1, pushes c and d, moves
        // both out and shrinks the stack back to 1; only then is b pushed, directly after a.
        const std::size_t base = _members.size();
        while (true) {
            if (_p >= _end) return _Fail("unterminated object");
            if (*_p != '"') return _Fail("expected a quoted key");
            PendingMember m;
            if (!_ParseString(m.key, m.keySize) || !_SkipSpace()) return false;
            if (_p >= _end || *_p != ':') return _Fail("expected ':' after a key");
            ++_p;
            if (!_SkipSpace()) return false;
            const char* valueStart = _p;
            if (!_ParseValue(m.value, depth)) return false;
            // Only for members of a root object, the one at depth 1. The views are taken from the
            // caller's text and not from the arena's copy, so they live as long as that text;
            // offsets are the same in both. For {"a": [1, 2]} the view is "[1, 2]", without the
            // space before it.
            if (depth == 1 && _memberTexts)
                _memberTexts->emplace_back(_text.data() + (valueStart - _begin),
                                           static_cast<std::size_t>(_p - valueStart));
            // Pushed as it comes, with no look at earlier keys, so repeated keys all stay, in the
            // order of the text.
            _members.push_back(m);
            if (!_SkipSpace()) return false;
            if (_p >= _end) return _Fail("unterminated object");
            if (*_p == '}') {
                ++_p;
                break;
            }
            if (*_p != ',') return _Fail("expected ',' or '}'");
            ++_p;
            if (!_SkipSpace()) return false;
            // When lenient, one comma may stand before the closing brace. A comma right after the
            // opening brace still fails, since a key is expected there.
            if (!_strict && _p < _end && *_p == '}') {
                ++_p;
                break;
            }
        }
        const std::size_t count = _members.size() - base;
        if (!_Close(out, count)) return false;
        Member* members = _arena->AllocateArray<Member>(count);
        for (std::size_t i = 0; i < count; ++i) {
            const PendingMember& m = _members[base + i];
            // Arena memory is uninitialised, so each member is constructed in place and not
            // assigned.
            new (&members[i])
                Member{Text(std::string_view(m.key, m.keySize)), Value(m.value, Value::InTree{}), true};
        }
        // Hands the stack back to the enclosing object. The failing returns above skip this, which
        // does no harm because a failure ends the whole parse.
        _members.resize(base);
        out.members = members;
        return true;
    }

    bool _ParseArray(Node& out, std::size_t depth) {
        if (!_Enter(depth)) return false;
        out.kind = Kind::Array;
        ++_p;  // '['
        if (!_SkipSpace()) return false;
        if (_p < _end && *_p == ']') {
            ++_p;
            return true;
        }
        const std::size_t base = _elements.size();
        while (true) {
            // A local and not a slot in _elements: a nested array pushes onto the same stack while
            // this value is being read, which could move the storage and would put the inner
            // elements after an unfinished outer one.
            Node element;
            if (!_ParseValue(element, depth)) return false;
            _elements.push_back(element);
            if (!_SkipSpace()) return false;
            if (_p >= _end) return _Fail("unterminated array");
            if (*_p == ']') {
                ++_p;
                break;
            }
            if (*_p != ',') return _Fail("expected ',' or ']'");
            ++_p;
            if (!_SkipSpace()) return false;
            if (!_strict && _p < _end && *_p == ']') {
                ++_p;
                break;
            }
        }
        const std::size_t count = _elements.size() - base;
        // As with objects, the array is made only once the count is known, so it has exactly that
        // length and is never grown during the parse.
        if (!_Close(out, count)) return false;
        Value* elements = _arena->AllocateArray<Value>(count);
        for (std::size_t i = 0; i < count; ++i)
            new (&elements[i]) Value(_elements[base + i], Value::InTree{});
        _elements.resize(base);
        out.elements = elements;
        return true;
    }

    // The letters JSON allows after a backslash besides 'u'. (strchr would also match the
    // terminating NUL, letting a backslash before a raw NUL through.)
    static bool _IsSimpleEscape(char c) {
        switch (c) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                return true;
            default:
                return false;
        }
    }

    static bool _IsHex(char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    // Reads a quoted string: `chars` and `size` get the characters between the quotes as written
    // (a view of the arena's copy of the text).
    bool _ParseString(const char*& chars, std::uint32_t& size) {
        ++_p;  // opening quote
        const char* start = _p;
        while (true) {
            while (_p < _end && !kStringStops.stop[static_cast<unsigned char>(*_p)])
                ++_p;
            if (_p >= _end) return _Fail("unterminated string");
            char c = *_p;
            if (c == '"') break;
            if (c == '\\') {
                // A backslash as the last byte has nothing to escape, and reading _p[1] would go
                // past the end.
                if (_end - _p < 2) return _Fail("unterminated string");
                char e = _p[1];
                if (e == 'u') {
                    bool full =
                        _end - _p >= 6 && _IsHex(_p[2]) && _IsHex(_p[3]) && _IsHex(_p[4]) && _IsHex(_p[5]);
                    if (!full && _strict) return _Fail("invalid \\u escape");
                    _p += full ? 6 : 2;
                } else {
                    if (_strict && !_IsSimpleEscape(e)) return _Fail("invalid escape");
                    // Stepping over both bytes keeps an escaped quote from ending the string, and
                    // an escaped backslash from escaping what follows it.
                    _p += 2;
                }
                continue;
            }
            // A raw control character.
            if (_strict) return _Fail("control character in a string");
            ++_p;
        }
        const std::size_t length = static_cast<std::size_t>(_p - start);
        // Node sizes are 32 bits, so a longer string could not be stored without losing part of
        // its length.
        if (length > std::numeric_limits<std::uint32_t>::max()) return _Fail("string longer than 4 GiB");
        chars = start;
        size = static_cast<std::uint32_t>(length);
        ++_p;  // closing quote
        return true;
    }

    static bool _IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Reached for every first byte that no other kind claims, so it also reports stray characters.
    // On success the node always has a float, and also an exact integer when the literal has no
    // point or exponent and fits a long long.
    bool _ParseNumber(Node& out) {
        const char* start = _p;
        if (_p < _end && *_p == '-') {
            ++_p;
            if (!_strict && _Word("Infinity")) {
                out.kind = Kind::Number;
                out.number = -std::numeric_limits<float>::infinity();
                return true;
            }
        }
        if (_p >= _end || !_IsDigit(*_p)) {
            // Back to the first byte, so that a lone minus is reported at the minus and not after
            // it.
            _p = start;
            return _Fail("unexpected character");
        }
        // A leading zero stands alone. For 01 the number ends after the 0, and the caller refuses
        // the 1 that follows.
        if (*_p == '0') {
            ++_p;
        } else {
            while (_p < _end && _IsDigit(*_p))
                ++_p;
        }
        bool integerLiteral = true;
        if (_p < _end && *_p == '.') {
            ++_p;
            if (_p >= _end || !_IsDigit(*_p)) return _Fail("expected a digit after '.'");
            while (_p < _end && _IsDigit(*_p))
                ++_p;
            integerLiteral = false;
        }
        if (_p < _end && (*_p == 'e' || *_p == 'E')) {
            ++_p;
            if (_p < _end && (*_p == '+' || *_p == '-')) ++_p;
            if (_p >= _end || !_IsDigit(*_p)) return _Fail("expected a digit in the exponent");
            while (_p < _end && _IsDigit(*_p))
                ++_p;
            integerLiteral = false;
        }
        out.kind = Kind::Number;
        const std::size_t length = static_cast<std::size_t>(_p - start);
        if (integerLiteral && length <= 18) {
            // Up to 18 characters always fit a long long, and one rounding of it to float is the
            // correctly rounded value of the literal.
            const char* q = start;
            bool negative = *q == '-';
            if (negative) ++q;
            long long i = 0;
            for (; q < _p; ++q)
                i = i * 10 + (*q - '0');
            if (negative) i = -i;
            out.integer = i;
            out.bits = Value::kInteger;
            out.number = static_cast<float>(i);
            // The integer 0 has no sign, so converting it would turn the literal -0 into plus
            // zero; the sign is put back by hand.
            if (i == 0 && negative) out.number = -0.0f;
            return true;
        }
        // Nine characters are the most that seven digits, a point and a minus can take. Forms the
        // shortcut refuses go on to from_chars.
        if (!integerLiteral && _p - start <= 9 && _ShortDecimal(start, _p, out.number)) return true;
        float f = 0.0f;
        auto res = std::from_chars(start, _p, f);
        // from_chars leaves f unchanged in this case and does not say whether the literal was too
        // large or too small.
        if (res.ec == std::errc::result_out_of_range) f = _OutOfRange(start, _p);
        out.number = f;
        // Integer literals of 19 characters or more come here. 9223372036854775807 still fits and
        // gets the integer mark, while 9223372036854775808 does not and keeps only its float.
        if (integerLiteral) {
            long long i = 0;
            auto ires = std::from_chars(start, _p, i);
            if (ires.ec == std::errc() && ires.ptr == _p) {
                out.integer = i;
                out.bits = Value::kInteger;
            }
        }
        return true;
    }

    // A plain decimal of at most seven digits ("3.75", "-0.015625"): its digits and the power of
    // ten it is divided by are exact floats, so one float division is the correctly rounded
    // value, as from_chars would give. False for any other form.
    static bool _ShortDecimal(const char* start, const char* end, float& out) {
        // "3.75" gives digits 375 and places 2, so 375 / 100. Seven digits stay below 2^24, up to
        // which a float holds every integer exactly.
        static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
        const bool negative = *start == '-';
        std::int32_t digits = 0;
        int count = 0, places = -1;
        for (const char* q = negative ? start + 1 : start; q < end; ++q) {
            if (*q == '.') {
                places = 0;
                continue;
            }
            if (!_IsDigit(*q)) return false;  // an exponent
            digits = digits * 10 + (*q - '0');
            ++count;
            if (places >= 0) ++places;
        }
        // Eight digits, as in 1234.5678, could exceed what a float holds exactly and are refused.
        // Since a digit always comes before the point, places is at most 6 and stays inside the
        // table.
        if (count > 7 || places < 0) return false;
        const float value = static_cast<float>(digits) / kPowers[places];
        // Negated after the division, so that "-0.0" keeps its sign.
        out = negative ? -value : value;
        return true;
    }

    // A literal beyond float's range: infinity when its magnitude is large, zero when tiny.
    static float _OutOfRange(const char* start, const char* end) {
        // Works out the power of ten of the first nonzero digit, and its sign decides the result.
        // "1e39" gives 0 + 39 and becomes infinity; "0.001e-50" gives -3 - 50 = -53 and becomes
        // zero. This is only meaningful for literals that from_chars has already found out of
        // range.
        bool negative = *start == '-';
        const char* q = negative ? start + 1 : start;
        long long magnitude = 0;
        while (q < end && *q == '0')
            ++q;
        const char* firstNonZero = q;
        while (q < end && _IsDigit(*q))
            ++q;
        if (q > firstNonZero) {
            // The digits before the point, less one: 123.4 gives 2.
            magnitude = q - firstNonZero - 1;
        } else {
            magnitude = -1;
            if (q < end && *q == '.') {
                const char* f = q + 1;
                while (f < end && *f == '0')
                    ++f;
                // Each zero after the point lowers the power by one: 0.001 has two of them and
                // gives -3.
                magnitude = -(f - (q + 1)) - 1;
            }
        }
        while (q < end && *q != 'e' && *q != 'E')
            ++q;
        if (q < end) {
            ++q;
            bool expNegative = false;
            if (*q == '+' || *q == '-') expNegative = *q++ == '-';
            long long exponent = 0;
            while (q < end && _IsDigit(*q)) {
                // Further digits are passed over once the exponent has reached a million, so an
                // absurdly long one cannot overflow.
                if (exponent < 1000000) exponent = exponent * 10 + (*q - '0');
                ++q;
            }
            magnitude += expNegative ? -exponent : exponent;
        }
        float value = magnitude >= 0 ? std::numeric_limits<float>::infinity() : 0.0f;
        return negative ? -value : value;
    }

    // The caller's text, used for the copy and for the member texts. The reading itself moves
    // through _begin, _p and _end, which point into the arena's copy.
    std::string_view _text;
    Arena* _arena = nullptr;
    const char* _begin = nullptr;
    const char* _p = nullptr;
    const char* _end = nullptr;
    bool _strict;
    std::size_t _maxDepth;
    std::vector<std::string_view>* _memberTexts;
    // Empty as long as nothing has failed; Run and _Fail both use it as the failure flag, so a
    // message must never be empty.
    std::string _error;
    std::size_t _errorOffset = 0;
    std::vector<PendingMember> _members;
    std::vector<Node> _elements;
};

}  // namespace detail

ParseResult Parse(std::string_view text, const ParseOptions& options) {
    // Checked before anything is copied or allocated for the tree. A limit of 0 means none, and a
    // text of exactly maxBytes is still read.
    if (options.maxBytes != 0 && text.size() > options.maxBytes) {
        ParseResult result;
        result.error = "document of " + std::to_string(text.size()) + " bytes is over the limit of " +
                       std::to_string(options.maxBytes) + " bytes";
        return result;
    }
    return detail::Parser(text, options).Run();
}

}  // namespace engine::json
