/*
 * Turns a string into placed glyph quads for a canvas mesh. Setters that change something clear
 * `_valid`; the next GetLayout also compares the rectangle's size with the one last laid out for,
 * and calls _Build again when either check fails. _Build decodes the text, breaks it into lines,
 * then measures and places them; best fit first calls it in measure mode to pick a size. Populate
 * shifts the kept glyphs, which are relative to the lower-left corner, to the rectangle's place on
 * the canvas, so moving a label costs no new layout.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SetText(std::string value) {
    if (value == _text) return;
    _text = std::move(value);
    _Dirty();
}
void Text::SetFont(std::string name) {
    if (name == _font) return;
    _font = std::move(name);
    _Dirty();
}
void Text::SetFontSize(int size) {
    // Clamped before the comparison, so asking for 0 on a label already at size 1 changes nothing.
    size = std::max(size, 1);
    if (size == _fontSize) return;
    _fontSize = size;
    _Dirty();
}
void Text::SetAlignment(TextAnchor anchor) {
    if (anchor == _alignment) return;
    _alignment = anchor;
    _Dirty();
}
void Text::SetWrap(bool wrap) {
    if (wrap == _wrap) return;
    _wrap = wrap;
    _Dirty();
}
void Text::SetBestFit(bool on, int minSize) {
    _bestFit = on;
    _minSize = std::max(minSize, 1);
    _Dirty();
}
void Text::SetLineSpacing(float spacing) {
    _lineSpacing = spacing;
    _Dirty();
}

namespace {

struct Line {
    std::size_t begin = 0, end = 0;  // code point range, trailing space dropped
    float width = 0.0f;
};

}  // namespace

Text::Layout Text::_Build(int size, Vector2 box, bool place) const {
    Layout out;
    out.fontSize = size;
    Font& font = Fonts::Get(_font);
    const std::u32string cps = DecodeUtf8(_text);
    std::vector<float> adv(cps.size());
    for (std::size_t i = 0; i < cps.size(); ++i)
        adv[i] = cps[i] == U'\n' ? 0.0f : font.GetAdvance(cps[i], size);

    // Greedy word wrap.
    std::vector<Line> lines;
    Line cur;
    std::size_t lastSpace = std::string::npos;
    float widthAtSpace = 0.0f;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == U'\n') {
            cur.end = i;
            lines.push_back(cur);
            cur = {i + 1, i + 1, 0.0f};
            lastSpace = std::string::npos;
            continue;
        }
        // Spaces may hang past the edge without starting a new line, and `i > cur.begin` keeps at
        // least one code point on a line, so a box narrower than one glyph still makes progress.
        if (_wrap && box.x > 0.0f && cur.width + adv[i] > box.x && cps[i] != U' ' && i > cur.begin) {
            if (lastSpace != std::string::npos && lastSpace > cur.begin) {
                cur.end = lastSpace;
                // The word already begun moves down with its width. With advances of 10 and a box
                // of 45, "ab cde" overflows at d: width 40, 20 at the space, so rest is 40 - 20 -
                // 10 = 10, the c alone.
                const float rest = cur.width - widthAtSpace - adv[lastSpace];
                cur.width = widthAtSpace;
                lines.push_back(cur);
                cur = {lastSpace + 1, lastSpace + 1, rest};
            } else {
                cur.end = i;
                lines.push_back(cur);
                cur = {i, i, 0.0f};
            }
            lastSpace = std::string::npos;
        }
        if (cps[i] == U' ') {
            lastSpace = i;
            widthAtSpace = cur.width;
        }
        cur.width += adv[i];
    }
    cur.end = cps.size();
    lines.push_back(cur);

    const float lineHeight = font.Face().LineHeight(size) * _lineSpacing;
    const float ascent = font.Face().Ascent(size);
    out.height = lineHeight * static_cast<float>(lines.size());
    // Relies on TextAnchor's order, three columns to a row: MiddleRight is 5, so col 2 and row 1.
    const int col = static_cast<int>(_alignment) % 3, row = static_cast<int>(_alignment) / 3;
    // y grows upwards. For a box 100 high and text 40 high, the top edge is 100 for upper, 70 for
    // middle and 40 for lower.
    float top = box.y;  // upper
    if (row == 1) top = box.y - (box.y - out.height) * 0.5f;
    if (row == 2) top = out.height;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        Line& l = lines[li];
        // A line that ends in spaces is measured without them.
        float w = 0.0f;
        for (std::size_t i = l.begin; i < l.end; ++i)
            w += adv[i];
        std::size_t e = l.end;
        while (e > l.begin && cps[e - 1] == U' ')
            w -= adv[--e];
        out.lineWidths.push_back(w);
        if (!place) continue;
        float x = col == 0 ? 0.0f : col == 1 ? (box.x - w) * 0.5f : box.x - w;
        x = std::round(x);
        const float baseline = std::round(top - lineHeight * static_cast<float>(li) - ascent);
        for (std::size_t i = l.begin; i < l.end; ++i) {
            // A line of n code points gives n + 1 carets, trailing spaces included, as the
            // measuring above leaves l.end alone.
            out.carets.push_back({x, baseline});
            const Font::Glyph& g = font.GetGlyph(cps[i], size);
            if (g.page != nullptr)
                out.glyphs.push_back(
                    {g.page, {x + g.bearingX, baseline + g.bearingY - g.height, g.width, g.height}, g.uv});
            x += g.advance;
        }
        out.carets.push_back({x, baseline});
    }
    return out;
}

const Text::Layout& Text::GetLayout() const {
    const RectTransform* rt = Rect();
    const Vector2 box = rt != nullptr ? rt->Size() : Vector2{0, 0};
    if (_valid && box == _laidOutFor) return _layout;
    ++_layoutCount;
    _laidOutFor = box;
    _valid = true;
    if (!_bestFit) {
        _layout = _Build(_fontSize, box);
        return _layout;
    }
    // The sizes tried are measured only; the one chosen is laid out with its glyphs.
    auto fits = [&](const Layout& l) {
        if (l.height > box.y) return false;
        for (float w : l.lineWidths)
            if (w > box.x) return false;
        return true;
    };
    int size = _fontSize;
    if (!fits(_Build(_fontSize, box, false))) {
        // Bisects for the largest size that fits, assuming smaller text fits whenever larger does.
        // From 24 down to 10 the first try is (10 + 23) / 2 = 16; if none fits, size stays
        // _minSize.
        int lo = _minSize, hi = _fontSize - 1;
        size = _minSize;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(_Build(mid, box, false))) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    _layout = _Build(size, box);
    return _layout;
}

float Text::PreferredWidth() const {
    Font& font = Fonts::Get(_font);
    float w = 0.0f;
    for (char32_t c : DecodeUtf8(_text))
        w += font.GetAdvance(c, _fontSize);
    return w;
}

void Text::Populate(UIMeshBuilder& mesh) const {
    const RectTransform* rt = Rect();
    if (rt == nullptr || _text.empty()) return;
    const engine::Rect r = rt->CanvasRect();
    for (const PlacedGlyph& g : GetLayout().glyphs) {
        mesh.SetTexture(g.page);
        mesh.Quad({r.x + g.rect.x, r.y + g.rect.y, g.rect.width, g.rect.height}, g.uv, color);
    }
}

}  // namespace engine
