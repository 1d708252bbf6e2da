/*
 * Converts strings and numbers to JSON text and turns escaped text back into plain bytes. The
 * Write functions put bytes at a raw cursor and return the new end, so their caller makes room
 * first. The Append functions supply that room, from a stack buffer for numbers or by growing the
 * string to the worst case and trimming it afterwards. Decoding copies the stretches between
 * backslashes and rebuilds code points from hex escapes as UTF-8. Floats try a quick route for
 * short decimals before falling back to std::to_chars.
 */
#include "engine/json/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine::json {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Takes an unsigned char because a UTF-8 byte of 0x80 or more can be negative as a plain char and
// would then count as a control character.
bool NeedsEscape(unsigned char c) {
    return c == '"' || c == '\\' || c < 0x20;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads four hex digits at raw[pos]; -1 when they are not there.
long ReadHex4(std::string_view raw, std::size_t pos) {
    // Tested before a digit is read, so an escape cut off by the end of the text counts as
    // malformed.
    if (pos + 4 > raw.size()) return -1;
    long value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        int d = HexDigit(raw[pos + i]);
        if (d < 0) return -1;
        value = value * 16 + d;
    }
    return value;
}

// The size of the code point picks the length, and each continuation byte carries six bits: 0x20AC
// becomes E2 82 AC. Surrogates are not filtered here; the caller replaces them first.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

}  // namespace

// `run` marks the first byte not yet copied, so ordinary text moves in whole stretches and not
// byte by byte.
char* WriteEscaped(char* out, std::string_view text) {
    const char* run = text.data();
    const char* const end = text.data() + text.size();
    for (const char* p = run; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!NeedsEscape(c)) continue;
        // Flush the text before this character. `run` then skips the character itself, since its
        // escape takes its place.
        std::memcpy(out, run, static_cast<std::size_t>(p - run));
        out += p - run;
        run = p + 1;
        *out++ = '\\';
        switch (c) {
            case '"':
                *out++ = '"';
                break;
            case '\\':
                *out++ = '\\';
                break;
            case '\b':
                *out++ = 'b';
                break;
            case '\f':
                *out++ = 'f';
                break;
            case '\n':
                *out++ = 'n';
                break;
            case '\r':
                *out++ = 'r';
                break;
            case '\t':
                *out++ = 't';
                break;
            default:
                *out++ = 'u';
                *out++ = '0';
                *out++ = '0';
                *out++ = kHex[c >> 4];
                *out++ = kHex[c & 0xF];
        }
    }
    // The tail after the last escape, or the whole text when nothing needed one.
    std::memcpy(out, run, static_cast<std::size_t>(end - run));
    return out + (end - run);
}

void AppendEscaped(std::string& out, std::string_view text) {
    const std::size_t used = out.size();
    out.resize(used + text.size() * 6);
    char* end = WriteEscaped(out.data() + used, text);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    AppendEscaped(out, text);
    return out;
}

void AppendUnescaped(std::string& out, std::string_view raw) {
    std::size_t i = 0;
    while (i < raw.size()) {
        std::size_t slash = raw.find('\\', i);
        if (slash == std::string_view::npos) {
            out.append(raw.data() + i, raw.size() - i);
            return;
        }
        out.append(raw.data() + i, slash - i);
        if (slash + 1 >= raw.size()) {  // a trailing lone backslash is kept
            out.push_back('\\');
            return;
        }
        char e = raw[slash + 1];
        // Past the backslash and its letter; for 'u' this is the first hex digit.
        i = slash + 2;
        switch (e) {
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u': {
                long unit = ReadHex4(raw, i);
                if (unit < 0) {  // not a full escape: keep the letter
                    out.push_back('u');
                    break;
                }
                i += 4;
                std::uint32_t cp = static_cast<std::uint32_t>(unit);
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    long low = -1;
                    // A low half needs six more characters; the length test comes first so that
                    // raw[i] and raw[i + 1] exist.
                    if (i + 6 <= raw.size() && raw[i] == '\\' && raw[i + 1] == 'u')
                        low = ReadHex4(raw, i + 2);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00);
                        i += 6;
                    } else {
                        cp = kReplacement;
                    }
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    cp = kReplacement;
                }
                AppendUtf8(out, cp);
                break;
            }
            default:
                out.push_back(e);  // '"', '\\', '/' and, from lenient text, anything else
        }
    }
}

std::string Unescape(std::string_view raw) {
    std::string out;
    // No escape decodes to more bytes than it was written with (six to at most three, a pair of
    // twelve to four), so this reservation is enough.
    out.reserve(raw.size());
    AppendUnescaped(out, raw);
    return out;
}

char* WriteInteger(char* out, long long value) {
    // A long long takes at most 20 characters with its sign, so the conversion fits. No terminator
    // is written.
    return std::to_chars(out, out + kMaxNumberText, value).ptr;
}

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};

// The shortest text of `value` when it is a short decimal in plain notation (most numbers of a
// configuration): the same text std::to_chars gives, found without its general algorithm. Null
// when the value is outside that case; the caller then asks std::to_chars.
char* WriteShortDecimal(char* out, float value) {
    const float magnitude = std::fabs(value);
    // Zero falls outside the range and is left to to_chars. The upper bound keeps `scaled` within
    // 1e14, where a double still holds whole numbers exactly.
    if (!(magnitude >= 1e-3f && magnitude < 1e7f)) return nullptr;
    std::uint32_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    // At a power of two the rounding interval is lopsided and the nearest decimal at some length
    // may not be the one to_chars picks.
    if ((bits & 0x7FFFFFu) == 0) return nullptr;
    const double d = magnitude;
    int places = 0;
    std::uint64_t digits = 0;
    // Stops at the fewest decimal places that read back as the same float: 12.5 fails as 12 and
    // succeeds at one place as 125.
    for (;; ++places) {
        if (places == 8) return nullptr;
        const double scaled = std::nearbyint(d * kPowersOfTen[places]);
        if (static_cast<float>(scaled / kPowersOfTen[places]) == magnitude) {
            digits = static_cast<std::uint64_t>(scaled);
            break;
        }
    }
    char text[24];
    char* const textEnd = std::to_chars(text, text + sizeof text, digits).ptr;
    const int length = static_cast<int>(textEnd - text);
    // Plain notation must not be longer than scientific, or to_chars would choose the latter.
    int significant = length;
    while (significant > 1 && text[significant - 1] == '0')
        --significant;
    const int plain = places == 0 ? length : std::max(length, places + 1) + 1;
    // The 4 is the e, the exponent's sign and its two digits. 0.05 has digits 5 and two places, so
    // plain takes 4 against 5 and is kept; 100000 takes 6 against 5 and is left to to_chars.
    const int scientific = significant + (significant > 1 ? 1 : 0) + 4;
    if (plain > scientific) return nullptr;
    if (value < 0) *out++ = '-';
    if (places == 0) {
        std::memcpy(out, text, static_cast<std::size_t>(length));
        return out + length;
    }
    // Zero or negative when the number is below 1. For 0.05 it is 1 - 2 = -1, which writes "0.",
    // one padding zero and then the 5.
    const int whole = length - places;
    if (whole > 0) {
        std::memcpy(out, text, static_cast<std::size_t>(whole));
        out += whole;
    } else {
        *out++ = '0';
    }
    *out++ = '.';
    for (int zeros = whole; zeros < 0; ++zeros)
        *out++ = '0';
    const int fraction = whole > 0 ? whole : 0;
    std::memcpy(out, text + fraction, static_cast<std::size_t>(length - fraction));
    return out + (length - fraction);
}

}  // namespace

char* WriteFloat(char* out, float value) {
    // JSON has no literal for infinity or NaN.
    if (!std::isfinite(value)) {
        std::memcpy(out, "null", 4);
        return out + 4;
    }
    if (char* end = WriteShortDecimal(out, value)) {
        if (std::memchr(out, '.', static_cast<std::size_t>(end - out))) return end;
        // A whole number came back without a fraction, so 3 becomes 3.0 and still reads as a
        // float.
        end[0] = '.';
        end[1] = '0';
        return end + 2;
    }
    // Two bytes are held back for the ".0" that may be added below.
    char* end = std::to_chars(out, out + kMaxNumberText - 2, value).ptr;
    for (const char* p = out; p < end; ++p)
        if (*p == '.' || *p == 'e') return end;
    end[0] = '.';
    end[1] = '0';
    return end + 2;
}

void AppendInteger(std::string& out, long long value) {
    char buf[kMaxNumberText];
    out.append(buf, WriteInteger(buf, value));
}

void AppendUnsigned(std::string& out, unsigned long long value) {
    char buf[kMaxNumberText];
    // Converted directly, since a value above the long long maximum would turn negative through
    // AppendInteger.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void AppendFloat(std::string& out, float value) {
    char buf[kMaxNumberText];
    out.append(buf, WriteFloat(buf, value));
}

}  // namespace engine::json
