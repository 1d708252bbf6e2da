#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::json {

// Appends `text` escaped for a JSON string (without the quotes): quote, backslash and control
// characters are escaped; every other byte, UTF-8 included, passes through unchanged.
void AppendEscaped(std::string& out, std::string_view text);
std::string Escape(std::string_view text);

// Resolves the escapes of text written between JSON quotes. Surrogate pairs are joined; a lone
// surrogate becomes U+FFFD. An unknown escape keeps the character after the backslash.
void AppendUnescaped(std::string& out, std::string_view raw);
std::string Unescape(std::string_view raw);

// Number text as the tree prints it: an integer in decimal; a float in its shortest form that
// reads back exactly, always with a fraction or an exponent ("2.0", "1e+20"); a non-finite float
// as null.
void AppendInteger(std::string& out, long long value);
void AppendUnsigned(std::string& out, unsigned long long value);
void AppendFloat(std::string& out, float value);

// The same forms written at `out`, which has room for them; each returns the end of what it wrote.
// Escaped text needs up to 6 bytes per byte of `text`; a number up to kMaxNumberText bytes.
inline constexpr std::size_t kMaxNumberText = 32;
char* WriteEscaped(char* out, std::string_view text);
char* WriteInteger(char* out, long long value);
char* WriteFloat(char* out, float value);

}  // namespace engine::json
