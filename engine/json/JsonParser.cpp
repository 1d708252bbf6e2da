#include <charconv>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"

namespace engine::json {

namespace detail {

// Recursive-descent reader over one text. Depth is bounded by the options, so recursion is too.
class Parser {
public:
    Parser(std::string_view text, const ParseOptions& options)
        : _begin(text.data()),
          _p(text.data()),
          _end(text.data() + text.size()),
          _strict(options.strict),
          _maxDepth(options.maxDepth == 0 ? ParseOptions::kDefaultMaxDepth : options.maxDepth),
          _memberTexts(options.memberTexts) {
        if (_memberTexts) _memberTexts->clear();
    }

    ParseResult Run() {
        ParseResult result;
        if (!_strict && _end - _p >= 3 && std::memcmp(_p, "\xEF\xBB\xBF", 3) == 0) _p += 3;
        if (_SkipSpace() && _p == _end) _Fail("empty document");
        if (_error.empty() && _ParseValue(result.value, 0) && _SkipSpace() && _p != _end)
            _Fail("unexpected text after the document");
        if (!_error.empty()) {
            result.value._Destroy();
            result.offset = _errorOffset;
            result.error = _Describe();
        }
        return result;
    }

private:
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
    bool _SkipSpace() {
        while (_p < _end) {
            char c = *_p;
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                ++_p;
            } else if (c == '/' && !_strict && _end - _p >= 2 && _p[1] == '/') {
                while (_p < _end && *_p != '\n')
                    ++_p;
            } else if (c == '/' && !_strict && _end - _p >= 2 && _p[1] == '*') {
                const char* close = nullptr;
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

    bool _Word(const char* word) {
        std::size_t n = std::strlen(word);
        if (static_cast<std::size_t>(_end - _p) < n || std::memcmp(_p, word, n) != 0) return false;
        _p += n;
        return true;
    }

    bool _ParseValue(Value& out, std::size_t depth) {
        if (_p >= _end) return _Fail("unexpected end of text");
        switch (*_p) {
            case '{':
                return _ParseObject(out, depth + 1);
            case '[':
                return _ParseArray(out, depth + 1);
            case '"':
                out._Become(Kind::String);
                out._rawText = true;
                return _ParseString(out._text);
            case 't':
                if (!_Word("true")) return _Fail("invalid literal");
                out._Become(Kind::Flag);
                out._flag = true;
                return true;
            case 'f':
                if (!_Word("false")) return _Fail("invalid literal");
                out._Become(Kind::Flag);
                return true;
            case 'n':
                if (!_Word("null")) return _Fail("invalid literal");
                return true;
            case 'N':
                if (_strict || !_Word("NaN")) return _Fail("invalid literal");
                out = Value::Number(std::numeric_limits<float>::quiet_NaN());
                return true;
            case 'I':
                if (_strict || !_Word("Infinity")) return _Fail("invalid literal");
                out = Value::Number(std::numeric_limits<float>::infinity());
                return true;
            default:
                return _ParseNumber(out);
        }
    }

    bool _Enter(std::size_t depth) {
        if (depth > _maxDepth) return _Fail("nesting deeper than the limit");
        return true;
    }

    // Children are gathered in a buffer kept per depth, then moved once into a vector of the
    // exact size: growing the node's own vector member by member dominated parsing.
    template <class T>
    std::vector<T>& _Scratch(std::deque<std::vector<T>>& buffers, std::size_t depth) {
        if (buffers.size() <= depth) buffers.resize(depth + 1);
        std::vector<T>& buffer = buffers[depth];
        buffer.clear();
        return buffer;
    }

    template <class T>
    static void _MoveInto(std::vector<T>& from, std::vector<T>& to) {
        to.reserve(from.size());
        for (T& item : from)
            to.push_back(std::move(item));
        from.clear();
    }

    bool _ParseObject(Value& out, std::size_t depth) {
        if (!_Enter(depth)) return false;
        out._Become(Kind::Object);
        ++_p;  // '{'
        if (!_SkipSpace()) return false;
        if (_p < _end && *_p == '}') {
            ++_p;
            return true;
        }
        std::vector<Member>& members = _Scratch(_memberBuffers, depth);
        while (true) {
            if (_p >= _end) return _Fail("unterminated object");
            if (*_p != '"') return _Fail("expected a quoted key");
            Member& m = members.emplace_back();
            m.rawKey = true;
            if (!_ParseString(m.key) || !_SkipSpace()) return false;
            if (_p >= _end || *_p != ':') return _Fail("expected ':' after a key");
            ++_p;
            if (!_SkipSpace()) return false;
            const char* valueStart = _p;
            if (!_ParseValue(m.value, depth)) return false;
            if (depth == 1 && _memberTexts)
                _memberTexts->emplace_back(valueStart, static_cast<std::size_t>(_p - valueStart));
            if (!_SkipSpace()) return false;
            if (_p >= _end) return _Fail("unterminated object");
            if (*_p == '}') {
                ++_p;
                break;
            }
            if (*_p != ',') return _Fail("expected ',' or '}'");
            ++_p;
            if (!_SkipSpace()) return false;
            if (!_strict && _p < _end && *_p == '}') {
                ++_p;
                break;
            }
        }
        _MoveInto(members, out._members);
        return true;
    }

    bool _ParseArray(Value& out, std::size_t depth) {
        if (!_Enter(depth)) return false;
        out._Become(Kind::Array);
        ++_p;  // '['
        if (!_SkipSpace()) return false;
        if (_p < _end && *_p == ']') {
            ++_p;
            return true;
        }
        std::vector<Value>& elements = _Scratch(_elementBuffers, depth);
        while (true) {
            Value& element = elements.emplace_back();
            if (!_ParseValue(element, depth) || !_SkipSpace()) return false;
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
        _MoveInto(elements, out._elements);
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

    // Reads a quoted string; `out` gets the characters between the quotes as written.
    bool _ParseString(std::string& out) {
        ++_p;  // opening quote
        const char* start = _p;
        while (true) {
            while (_p < _end && *_p != '"' && *_p != '\\' && static_cast<unsigned char>(*_p) >= 0x20)
                ++_p;
            if (_p >= _end) return _Fail("unterminated string");
            char c = *_p;
            if (c == '"') break;
            if (c == '\\') {
                if (_end - _p < 2) return _Fail("unterminated string");
                char e = _p[1];
                if (e == 'u') {
                    bool full =
                        _end - _p >= 6 && _IsHex(_p[2]) && _IsHex(_p[3]) && _IsHex(_p[4]) && _IsHex(_p[5]);
                    if (!full && _strict) return _Fail("invalid \\u escape");
                    _p += full ? 6 : 2;
                } else {
                    if (_strict && !_IsSimpleEscape(e)) return _Fail("invalid escape");
                    _p += 2;
                }
                continue;
            }
            // A raw control character.
            if (_strict) return _Fail("control character in a string");
            ++_p;
        }
        out.assign(start, static_cast<std::size_t>(_p - start));
        ++_p;  // closing quote
        return true;
    }

    static bool _IsDigit(char c) { return c >= '0' && c <= '9'; }

    bool _ParseNumber(Value& out) {
        const char* start = _p;
        if (_p < _end && *_p == '-') {
            ++_p;
            if (!_strict && _Word("Infinity")) {
                out = Value::Number(-std::numeric_limits<float>::infinity());
                return true;
            }
        }
        if (_p >= _end || !_IsDigit(*_p)) {
            _p = start;
            return _Fail("unexpected character");
        }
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
        out._Become(Kind::Number);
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
            out._integer = i;
            out._isInteger = true;
            out._float = static_cast<float>(i);
            if (i == 0 && negative) out._float = -0.0f;
            return true;
        }
        float f = 0.0f;
        auto res = std::from_chars(start, _p, f);
        if (res.ec == std::errc::result_out_of_range) f = _OutOfRange(start, _p);
        out._float = f;
        if (integerLiteral) {
            long long i = 0;
            auto ires = std::from_chars(start, _p, i);
            if (ires.ec == std::errc() && ires.ptr == _p) {
                out._integer = i;
                out._isInteger = true;
            }
        }
        return true;
    }

    // A literal beyond float's range: infinity when its magnitude is large, zero when tiny.
    static float _OutOfRange(const char* start, const char* end) {
        bool negative = *start == '-';
        const char* q = negative ? start + 1 : start;
        long long magnitude = 0;
        while (q < end && *q == '0')
            ++q;
        const char* firstNonZero = q;
        while (q < end && _IsDigit(*q))
            ++q;
        if (q > firstNonZero) {
            magnitude = q - firstNonZero - 1;
        } else {
            magnitude = -1;
            if (q < end && *q == '.') {
                const char* f = q + 1;
                while (f < end && *f == '0')
                    ++f;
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
                if (exponent < 1000000) exponent = exponent * 10 + (*q - '0');
                ++q;
            }
            magnitude += expNegative ? -exponent : exponent;
        }
        float value = magnitude >= 0 ? std::numeric_limits<float>::infinity() : 0.0f;
        return negative ? -value : value;
    }

    const char* _begin;
    const char* _p;
    const char* _end;
    bool _strict;
    std::size_t _maxDepth;
    std::vector<std::string_view>* _memberTexts;
    std::string _error;
    std::size_t _errorOffset = 0;
    // A deque, so that growing it for a deeper level keeps the buffers of outer levels in place.
    std::deque<std::vector<Member>> _memberBuffers;
    std::deque<std::vector<Value>> _elementBuffers;
};

}  // namespace detail

ParseResult Parse(std::string_view text, const ParseOptions& options) {
    if (options.maxBytes != 0 && text.size() > options.maxBytes) {
        ParseResult result;
        result.error = "document of " + std::to_string(text.size()) + " bytes is over the limit of " +
                       std::to_string(options.maxBytes) + " bytes";
        return result;
    }
    return detail::Parser(text, options).Run();
}

}  // namespace engine::json
