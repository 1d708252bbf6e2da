#pragma once

#include <charconv>
#include <string>

// An option's value read as a number of type T: false unless the whole text is one number in range.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}
