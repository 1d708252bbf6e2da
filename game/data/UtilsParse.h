#pragma once

#include <string>
#include <string_view>

namespace Utils {

// Culture-invariant number parsing. A text that is not a number is logged as an error line and
// reads 0; no text reads 0 as well (and is logged).
// Integer: optional white space around, an optional sign, ASCII decimal digits only, within the
// 32-bit range.
int ParseStringToInt(std::string_view str);
// Single precision: optional white space around, an optional sign, digits with ',' as a thousands
// separator in the whole part, an optional '.' fraction and an optional exponent. A value beyond
// the float range is a failure; one too small for it reads as the nearest float (0 at the end).
float ParseStringToFloat(std::string_view str);

// The same grammars without the log line, for callers that give a miss a meaning of their own.
bool TryParseInt(std::string_view str, int& result);
bool TryParseFloat(std::string_view str, float& result);

// Replaces every backslash, 'u' and four hexadecimal digits with that UTF-16 code unit written
// as UTF-8. A high and a low surrogate escape in a row become one character; a lone surrogate
// becomes U+FFFD. A backslash-u not followed by four hexadecimal digits is kept as written.
std::string DecodeEncodedNonAsciiCharacters(std::string_view value);

}  // namespace Utils
