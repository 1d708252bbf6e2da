#pragma once

#include <string>

#include "engine/core/Component.h"

// The visible text of a text object. The renderer that draws it comes with the UI.
class TextLabel : public engine::Component {
public:
    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }

    std::string text;
};
