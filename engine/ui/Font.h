#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/Texture.h"
#include "engine/render/Sprite.h"

namespace engine {

// One glyph rasterised as coverage (alpha) rows, top row first. Bearings in pixels from the pen:
// x to the bitmap's left edge, y up from the baseline to its top edge.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int bearingX = 0;
    int bearingY = 0;
    float advance = 0.0f;
    std::vector<std::uint8_t> alpha;
};

// A typeface the platform rasterises (the SDL backend on SDL2_ttf).
class FontFace {
public:
    virtual ~FontFace() = default;
    virtual float Ascent(int size) = 0;   // above the baseline, positive
    virtual float Descent(int size) = 0;  // below the baseline, positive
    virtual float LineHeight(int size) = 0;
    // False when the face has no glyph for `codepoint`.
    virtual bool Rasterise(char32_t codepoint, int size, GlyphBitmap& out) = 0;
    // The pen advance alone, as Rasterise gives it; faces that can measure without drawing do.
    virtual bool Advance(char32_t codepoint, int size, float& out);
};

// A face with simple block glyphs, used headless and whenever a font file cannot be loaded, so
// text still lays out and shows where it would be.
class BlockFontFace : public FontFace {
public:
    float Ascent(int size) override;
    float Descent(int size) override;
    float LineHeight(int size) override;
    bool Rasterise(char32_t codepoint, int size, GlyphBitmap& out) override;
};

// A face plus its glyph cache: each (codepoint, size) is rasterised once into an atlas page.
class Font {
public:
    struct Glyph {
        const Texture* page = nullptr;
        Rect uv;  // in the page, fractions
        float width = 0, height = 0, bearingX = 0, bearingY = 0, advance = 0;
    };

    Font(std::string name, std::unique_ptr<FontFace> face);
    const std::string& Name() const { return _name; }
    FontFace& Face() { return *_face; }
    const Glyph& GetGlyph(char32_t codepoint, int size);
    // The advance GetGlyph would give, without rasterising a glyph that is only measured (the
    // sizes a best fit tries and drops).
    float GetAdvance(char32_t codepoint, int size);
    std::size_t CachedGlyphCount() const { return _glyphs.size(); }
    std::size_t PageCount() const { return _pages.size(); }
    // Pages are kept alive here; a page fills left to right in shelves.
    static constexpr int kPageSize = 1024;

private:
    bool _Place(int w, int h, int& x, int& y);
    std::string _name;
    std::unique_ptr<FontFace> _face;
    std::map<std::pair<char32_t, int>, Glyph> _glyphs;
    std::map<std::pair<char32_t, int>, float> _advances;
    std::vector<std::shared_ptr<Texture>> _pages;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
};

// Fonts by name ("display", "text" or a shipped file name). A name is opened once through the
// loader (the SDL backend's SDL2_ttf reader); a font that cannot be opened is logged once and
// served by block glyphs.
class Fonts {
public:
    using Loader = std::function<std::unique_ptr<FontFace>(const std::string& name)>;
    static void SetLoader(Loader loader);
    static Font& Get(std::string_view name);
    // Whether the loader opened the face for `name` (false: block glyphs stand in).
    static bool IsLoaded(std::string_view name);
    static void Reset();
};

// UTF-8 to code points; a malformed byte reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// Byte length of the first `codepoints` code points of valid UTF-8.
std::size_t Utf8Prefix(std::string_view text, std::size_t codepoints);

}  // namespace engine
