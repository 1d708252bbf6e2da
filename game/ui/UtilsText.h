#pragma once

#include <string>

class TextLabel;

namespace Utils {

// Sets a label's text. When its object carries a LocalizedLabel, only that word is set (without
// line breaks) and the label shows it; a null label does nothing.
void ChangeText(TextLabel* label, const std::string& text);

}  // namespace Utils
