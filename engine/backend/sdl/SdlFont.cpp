/*
 * Loads font files as SDL2_ttf faces and turns their glyphs into alpha bitmaps. Install starts the
 * library and registers Open as the loader; Open reads a file's bytes and returns a face only if
 * it opens at a trial size. The face's metric and glyph calls go through At, which opens a pixel
 * size when it is first asked for.
 */
#include "engine/backend/sdl/SdlFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <vector>

#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {

// Two short names stand for fixed files; another name must bring its extension, so "title.ttf"
// gives "fonts/title.ttf".
std::string FileOf(const std::string& name) {
    if (name == "display") return "fonts/display.otf";
    if (name == "text") return "fonts/text.ttf";
    return "fonts/" + name;
}

// One face, opened once per pixel size from the file's bytes, which it keeps.
class TtfFace : public FontFace {
public:
    explicit TtfFace(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}
    ~TtfFace() override {
        // Once the library has shut down, its fonts must not be closed through it any more.
        if (TTF_WasInit() == 0) return;
        for (auto& [size, f] : _sizes)
            TTF_CloseFont(f);
    }

    TTF_Font* At(int size) {
        if (auto it = _sizes.find(size); it != _sizes.end()) return it->second;
        // SDL2_ttf keeps reading from this memory while the font is open, so _bytes must not
        // change or go first. The destructor's body closes the fonts before the members are
        // destroyed.
        SDL_RWops* rw = SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()));
        TTF_Font* f = rw != nullptr ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        if (f != nullptr) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        // A size that failed is stored as null and is not tried again.
        _sizes[size] = f;
        return f;
    }
    bool Valid() { return At(16) != nullptr; }

    float Ascent(int size) override {
        TTF_Font* f = At(size);
        return f != nullptr ? static_cast<float>(TTF_FontAscent(f)) : size * 0.8f;
    }
    float Descent(int size) override {
        TTF_Font* f = At(size);
        // SDL2_ttf counts the descent as negative below the baseline, so -5 becomes 5. Without a
        // font the fallbacks split the size: 20 gives 16 above and 4 below.
        return f != nullptr ? static_cast<float>(-TTF_FontDescent(f)) : size * 0.2f;
    }
    float LineHeight(int size) override {
        TTF_Font* f = At(size);
        return f != nullptr ? static_cast<float>(TTF_FontLineSkip(f)) : size * 1.15f;
    }

    bool Advance(char32_t cp, int size, float& out) override {
        out = 0.0f;
        TTF_Font* f = At(size);
        // False tells the caller that this face lacks the character, with the advance left at 0.
        if (f == nullptr || cp > 0x10FFFF || TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) == 0)
            return false;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) != 0)
            return false;
        out = static_cast<float>(advance);
        return true;
    }

    bool Rasterise(char32_t cp, int size, GlyphBitmap& out) override {
        out = {};
        // Success here also means that At(size) is not null below.
        if (!Advance(cp, size, out.advance)) return false;
        TTF_Font* f = At(size);
        SDL_Surface* s = TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
        if (s == nullptr) return true;  // a blank glyph (a space)
        // RGBA32 lays the bytes out as R, G, B, A on any host, so alpha is at x * 4 + 3. Rows are
        // stepped by the pitch, which can be more than width * 4.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (rgba == nullptr) return true;
        // The rendered surface spans the font's whole line height; keep the rows that have ink.
        const int ascent = TTF_FontAscent(f);
        const auto* px = static_cast<const std::uint8_t*>(rgba->pixels);
        int top = rgba->h, bottom = -1;
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x)
                if (px[y * rgba->pitch + x * 4 + 3] != 0) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // A glyph without ink leaves `bottom` at -1 and returns an empty bitmap that still has its
        // advance.
        if (bottom >= top) {
            out.width = rgba->w;
            out.height = bottom - top + 1;
            out.bearingX = 0;
            // Height of the top ink row above the baseline: with an ascent of 20 and ink in rows 6
            // to 19, the bearing is 14 and the height 14.
            out.bearingY = ascent - top;
            out.alpha.resize(static_cast<std::size_t>(out.width * out.height));
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x)
                    out.alpha[static_cast<std::size_t>(y * out.width + x)] =
                        px[(y + top) * rgba->pitch + x * 4 + 3];
        }
        SDL_FreeSurface(rgba);
        return true;
    }

private:
    std::vector<std::uint8_t> _bytes;
    std::map<int, TTF_Font*> _sizes;
};

}  // namespace

bool SdlFont::Install() {
    // SDL2_ttf counts its starts, so a repeated Install must not add one that the single TTF_Quit
    // in Shutdown would leave over.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Warning(std::string("SDL2_ttf could not start: ") + TTF_GetError() + "; text draws as blocks");
        return false;
    }
    Fonts::SetLoader([](const std::string& name) { return Open(name); });
    return true;
}

std::unique_ptr<FontFace> SdlFont::Open(const std::string& name) {
    if (TTF_WasInit() == 0) return nullptr;
    const std::string file = FileOf(name);
    auto bytes = Storage::ReadAssetBytes(file);
    if (!bytes || bytes->empty()) {
        Log::Warning("Font file \"" + file + "\" is missing");
        return nullptr;
    }
    auto face = std::make_unique<TtfFace>(std::move(*bytes));
    // SDL2_ttf looks at the data only on opening, so this is where a damaged file shows up.
    if (!face->Valid()) {
        Log::Warning("Font file \"" + file + "\" could not be read: " + TTF_GetError());
        return nullptr;
    }
    return face;
}

void SdlFont::Shutdown() {
    // The loader and fonts are dropped before TTF_Quit, because a face destroyed after it skips
    // TTF_CloseFont.
    Fonts::SetLoader(nullptr);
    Fonts::Reset();
    if (TTF_WasInit() != 0) TTF_Quit();
}

}  // namespace engine
