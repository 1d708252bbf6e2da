/*
 * Turns code points into atlas glyphs and pen advances, and hands out fonts by name. Fonts::Get
 * opens a name once through the loader or falls back to block glyphs, and each Font then caches
 * what its face gives it, packing bitmaps into pages through _Place. GetAdvance and GetGlyph
 * replace a missing glyph in the same way, so measuring and drawing agree on the substitute.
 * DecodeUtf8 supplies the code points, and Utf8Prefix maps a count of them back to bytes.
 */
#include "engine/ui/Font.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

float BlockFontFace::Ascent(int size) {
    return size * 0.8f;
}
float BlockFontFace::Descent(int size) {
    return size * 0.2f;
}
float BlockFontFace::LineHeight(int size) {
    return size * 1.15f;
}

// At size 32 a block is 14 wide and 22 high, starts 1 pixel right of the pen and advances 17.6.
// Space and tab return early with an advance but no bitmap.
bool BlockFontFace::Rasterise(char32_t codepoint, int size, GlyphBitmap& out) {
    out = {};
    out.advance = size * 0.55f;
    if (codepoint == U' ' || codepoint == U'\t') return true;
    out.width = std::max(1, static_cast<int>(size * 0.45f));
    out.height = std::max(1, static_cast<int>(size * 0.7f));
    out.bearingX = std::max(0, static_cast<int>(size * 0.05f));
    out.bearingY = out.height;
    out.alpha.assign(static_cast<std::size_t>(out.width * out.height), 255);
    return true;
}

bool FontFace::Advance(char32_t codepoint, int size, float& out) {
    GlyphBitmap bmp;
    const bool ok = Rasterise(codepoint, size, bmp);
    out = bmp.advance;
    return ok;
}

Font::Font(std::string name, std::unique_ptr<FontFace> face)
    : _name(std::move(name)), _face(std::move(face)) {}

// Reserves a w by h spot in the last page, filling shelves with a one-pixel gap. With _shelfX at
// 1020 a 10-wide bitmap passes 1024, so it opens a new shelf above the tallest glyph of the
// current one. A bitmap larger than a page gets false and leaves the shelf unchanged.
bool Font::_Place(int w, int h, int& x, int& y) {
    if (w > kPageSize || h > kPageSize) return false;
    if (_pages.empty() || _shelfX + w > kPageSize) {
        _shelfY += _shelfHeight + 1;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_pages.empty() || _shelfY + h > kPageSize) {
        auto page = std::make_shared<Texture>(kPageSize, kPageSize);
        page->Fill({255, 255, 255, 0});
        _pages.push_back(std::move(page));
        _shelfX = _shelfY = _shelfHeight = 0;
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += w + 1;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

float Font::GetAdvance(char32_t codepoint, int size) {
    const auto key = std::make_pair(codepoint, size);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second.advance;
    if (auto it = _advances.find(key); it != _advances.end()) return it->second;
    float advance = 0.0f;
    // As GetGlyph: a missing glyph is drawn as '?', and nothing at all when that is missing too.
    if (!_face->Advance(codepoint, size, advance) && !_face->Advance(U'?', size, advance)) advance = 0.0f;
    // The substitute's advance, or zero, is stored as well, so a missing glyph is looked up in the
    // face once.
    _advances[key] = advance;
    return advance;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint, int size) {
    const auto key = std::make_pair(codepoint, size);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    Glyph g;
    GlyphBitmap bmp;
    if (!_face->Rasterise(codepoint, size, bmp) && !_face->Rasterise(U'?', size, bmp)) bmp = {};
    g.advance = bmp.advance;
    g.width = static_cast<float>(bmp.width);
    g.height = static_cast<float>(bmp.height);
    g.bearingX = static_cast<float>(bmp.bearingX);
    g.bearingY = static_cast<float>(bmp.bearingY);
    int x = 0, y = 0;
    // A space or a bitmap too big for a page skips this and is cached with a null page, yet keeps
    // its advance so the pen still moves.
    if (bmp.width > 0 && bmp.height > 0 && _Place(bmp.width, bmp.height, x, y)) {
        Texture& page = *_pages.back();
        // Page rows run bottom-up like sprite rectangles: the bitmap's top row goes highest.
        for (int row = 0; row < bmp.height; ++row)
            for (int col = 0; col < bmp.width; ++col) {
                const std::uint8_t a = bmp.alpha[static_cast<std::size_t>(row * bmp.width + col)];
                page.SetPixel(x + col, y + (bmp.height - 1 - row), {255, 255, 255, a});
            }
        g.page = &page;
        const float s = static_cast<float>(kPageSize);
        g.uv = {x / s, y / s, bmp.width / s, bmp.height / s};
    }
    return _glyphs.emplace(key, g).first->second;
}

namespace {

struct FontState {
    Fonts::Loader loader;
    std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    std::map<std::string, bool, std::less<>> loaded;
};
FontState& FS() {
    static FontState s;
    return s;
}

}  // namespace

void Fonts::SetLoader(Loader loader) {
    FS().loader = std::move(loader);
}

Font& Fonts::Get(std::string_view name) {
    FontState& s = FS();
    if (auto it = s.fonts.find(name); it != s.fonts.end()) return *it->second;
    std::unique_ptr<FontFace> face;
    if (s.loader) face = s.loader(std::string(name));
    const bool ok = face != nullptr;
    if (!ok) {
        if (s.loader)
            Log::Warning("Font \"" + std::string(name) + "\" could not be opened; drawing block glyphs");
        face = std::make_unique<BlockFontFace>();
    }
    // Both maps gain a name together, which lets IsLoaded use its find result unchecked after
    // calling Get.
    s.loaded[std::string(name)] = ok;
    return *s.fonts.emplace(std::string(name), std::make_unique<Font>(std::string(name), std::move(face)))
                .first->second;
}

bool Fonts::IsLoaded(std::string_view name) {
    Get(name);
    return FS().loaded.find(name)->second;
}

// References returned by Get dangle after this. The loader stays, so the next Get opens its name
// afresh.
void Fonts::Reset() {
    FS().fonts.clear();
    FS().loaded.clear();
}

std::u32string DecodeUtf8(std::string_view t) {
    std::u32string out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        // n is the number of continuation bytes the lead byte announces, or -1 when it cannot
        // start a sequence.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + n >= t.size() + (n == 0 ? 1 : 0)) {
            if (n != 0) {
                out.push_back(U'\uFFFD');
                ++i;
                continue;
            }
        }
        // The mask keeps the lead byte's payload bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t cp = n == 0 ? c : c & (0x3F >> n);
        bool bad = false;
        for (int k = 1; k <= n; ++k) {
            if (i + k >= t.size() || (static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) {
                bad = true;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
        }
        if (bad) {
            out.push_back(U'\uFFFD');
            // Skipping a single byte lets a valid character inside or after the broken sequence
            // still decode.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(n) + 1;
    }
    return out;
}

// A lead byte and its continuation bytes count as one: in the bytes 61 C3 A9 62, two code points
// give 3. Shorter text gives its whole length.
std::size_t Utf8Prefix(std::string_view t, std::size_t codepoints) {
    std::size_t i = 0;
    while (i < t.size() && codepoints > 0) {
        ++i;
        while (i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80)
            ++i;
        --codepoints;
    }
    return i;
}

}  // namespace engine
