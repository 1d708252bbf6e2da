#include "data/UtilsParse.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/log/Log.h"

namespace Utils {

namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back()))
        s.remove_suffix(1);
    return s;
}

// The text of a failed parse as it goes into the log: quoted, capped and without control
// characters, since some of it comes from outside the program.
std::string Quoted(std::string_view s) {
    constexpr std::size_t kMax = 48;
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size() && i < kMax; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (s.size() > kMax) out += "...";
    out += '"';
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of a "\uXXXX" escape starting at `pos`, or nothing.
std::optional<std::uint32_t> EscapeAt(std::string_view s, std::size_t pos) {
    // Six characters must remain: the backslash, the 'u' and four hex digits. The length test
    // comes first to keep the indexing in range.
    if (pos + 6 > s.size() || s[pos] != '\\' || s[pos + 1] != 'u') return std::nullopt;
    std::uint32_t unit = 0;
    for (std::size_t i = pos + 2; i < pos + 6; ++i) {
        const int h = HexValue(s[i]);
        if (h < 0) return std::nullopt;
        unit = unit * 16 + static_cast<std::uint32_t>(h);
    }
    return unit;
}

// Splits the code point into groups of six bits from the right, each in a byte marked 0x80, under
// a lead byte that tells the length: 0xE9 becomes 0xC3 0xA9. Values below 0x80 stay one plain
// byte.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool TryParseInt(std::string_view str, int& result) {
    result = 0;
    std::string_view s = TrimWhite(str);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    std::int64_t value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
        // Testing after each digit stops long inputs before the 64-bit value can overflow. The
        // limit is one above the int maximum so that "-2147483648" gets through; the same digits
        // without a minus fail below.
        if (value > 2147483648LL) return false;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return false;
    result = static_cast<int>(value);
    return true;
}

bool TryParseFloat(std::string_view str, float& result) {
    result = 0;
    std::string_view s = TrimWhite(str);
    // Holds the number without commas or a leading '+', the form std::from_chars reads: "+1,234.5"
    // becomes "1234.5".
    std::string clean;
    clean.reserve(s.size());
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') clean += '-';
        ++i;
    }
    bool digits = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            clean += s[i];
            digits = true;
        } else if (s[i] == ',' && digits) {
            // thousands separator: allowed once the whole part has begun
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == '.') {
        clean += '.';
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            clean += s[i];
            digits = true;
        }
    }
    // "5." and ".5" pass; "." and a lone sign do not.
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // Written in lower case even for 'E', so the search for "e-" below finds either spelling.
        clean += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
        bool expDigits = false;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            clean += s[i];
            expDigits = true;
        }
        if (!expDigits) return false;
    }
    // Leftover characters fail the parse, such as the 'f' of "1.5f" or a comma after the decimal
    // point.
    if (i != s.size()) return false;

    const char* first = clean.data();
    const char* last = first + clean.size();
    float value = 0;
    const auto r = std::from_chars(first, last, value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large fails; too small for a float reads as zero, as a decimal reader does.
        double wide = 0;
        const auto rw = std::from_chars(first, last, wide, std::chars_format::general);
        // "1e-50" fits a double and is below 1, so it counts as tiny; "1e39" does not. When even a
        // double is out of range, as for "1e-400", the sign of the exponent decides.
        const bool tiny =
            rw.ec == std::errc() ? std::fabs(wide) < 1.0 : clean.find("e-") != std::string::npos;
        if (!tiny) return false;
        value = clean.front() == '-' ? -0.0f : 0.0f;
    } else if (r.ec != std::errc() || r.ptr != last) {
        return false;
    }
    result = value;
    return true;
}

// A returned 0 can mean the text "0" or a failure; TryParseInt tells them apart.
int ParseStringToInt(std::string_view str) {
    int result = 0;
    if (!TryParseInt(str, result)) {
        engine::Log::Error("ParseStringToInt: " + Quoted(str) + " is not an integer");
        return 0;
    }
    return result;
}

float ParseStringToFloat(std::string_view str) {
    float result = 0;
    if (!TryParseFloat(str, result)) {
        engine::Log::Error("ParseStringToFloat: " + Quoted(str) + " is not a number");
        return 0;
    }
    return result;
}

std::string DecodeEncodedNonAsciiCharacters(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    std::size_t i = 0;
    while (i < value.size()) {
        const auto unit = EscapeAt(value, i);
        if (!unit) {
            out += value[i++];
            continue;
        }
        i += 6;
        std::uint32_t cp = *unit;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            const auto low = EscapeAt(value, i);
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                // Each half of a surrogate pair carries ten bits: 0xD83D and 0xDE00 give 0x10000 +
                // 0xF400 + 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
                i += 6;
            } else {
                // A high surrogate without its partner becomes the replacement character. `i`
                // stays just after the first escape, so a following escape is decoded on its own
                // in the next pass.
                cp = 0xFFFD;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace Utils
