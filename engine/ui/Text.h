#pragma once

#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text label. The layout (lines, glyph places, the size best fit picked) is kept and redone only
// when the text, the font settings or the rectangle's size change.
class Text : public Graphic {
public:
    struct PlacedGlyph {
        const Texture* page = nullptr;
        engine::Rect rect;  // relative to the rectangle's lower-left corner
        engine::Rect uv;
    };
    struct Layout {
        std::vector<PlacedGlyph> glyphs;
        std::vector<float> lineWidths;
        int fontSize = 0;
        float height = 0.0f;
        // Pen x of every code point boundary of each line start (for carets), in order.
        std::vector<Vector2> carets;
    };

    Text() { raycastTarget = false; }

    void SetText(std::string value);
    const std::string& GetText() const { return _text; }
    void SetFont(std::string name);
    const std::string& FontName() const { return _font; }
    void SetFontSize(int size);
    int FontSize() const { return _fontSize; }
    void SetAlignment(TextAnchor anchor);
    TextAnchor Alignment() const { return _alignment; }
    // Wrap at word boundaries to the rectangle's width (a word longer than a line breaks anywhere).
    void SetWrap(bool wrap);
    // Shrink from fontSize down to minSize until the text fits the rectangle.
    void SetBestFit(bool on, int minSize = 10);
    void SetLineSpacing(float spacing);

    // The layout for the current rectangle (cached).
    const Layout& GetLayout() const;
    // How many times the text was laid out (tests and benchmarks).
    int LayoutCount() const { return _layoutCount; }
    // Width of the text in one line at the current size.
    float PreferredWidth() const;

    void Populate(UIMeshBuilder& mesh) const override;

private:
    void _Dirty() { _valid = false; }
    // `place` false measures only (line widths and height), with no glyph rasterised or placed.
    Layout _Build(int size, Vector2 box, bool place = true) const;

    std::string _text;
    std::string _font = "text";
    int _fontSize = 24;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    bool _bestFit = false;
    int _minSize = 10;
    float _lineSpacing = 1.0f;

    mutable bool _valid = false;
    mutable Vector2 _laidOutFor;
    mutable Layout _layout;
    mutable int _layoutCount = 0;
};

}  // namespace engine
