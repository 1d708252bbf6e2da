/*
 * Sorts a sprite region's pixels into grid cells by alpha and merges neighbouring cells into few
 * rectangles. Build first makes summed tables of the alpha values, so classing a cell takes a few
 * lookups. It then walks the grid row by row, joining equal cells into horizontal runs, and AddRow
 * stacks matching runs of successive rows. For caches the results, so that the pixels are scanned
 * again only for a new texture, region or revision.
 */
#include "engine/render/SpriteCells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace engine {

namespace {

enum class CellClass : std::uint8_t { Empty, Opaque, Translucent };

// Counts of opaque and of fully transparent pixels over a window of the texture, by summed tables.
class AlphaCounts {
public:
    // The tables have one extra row and column of zeros at the low edges, so sums touching the
    // window's border need no special case.
    AlphaCounts(const Texture& texture, int x0, int y0, int x1, int y1)
        : _x0(x0),
          _y0(y0),
          _w(x1 - x0 + 1),
          _opaque(static_cast<std::size_t>(_w) * (y1 - y0 + 1)),
          _clear(_opaque.size()) {
        const auto bytes = texture.Bytes();
        const int stride = texture.Width() * 4;
        for (int y = y0; y < y1; ++y) {
            std::uint32_t rowOpaque = 0, rowClear = 0;
            for (int x = x0; x < x1; ++x) {
                // Four bytes per pixel, alpha last.
                const std::uint8_t a = bytes[static_cast<std::size_t>(y) * stride + x * 4 + 3];
                rowOpaque += a == 255;
                rowClear += a == 0;
                const std::size_t at = _At(x + 1, y + 1), below = _At(x + 1, y);
                // Each entry counts the pixels below and to the left of its corner: the table row
                // beneath plus this row's running count.
                _opaque[at] = _opaque[below] + rowOpaque;
                _clear[at] = _clear[below] + rowClear;
            }
        }
    }

    // Over [x0, x1) x [y0, y1), inside the window given at construction.
    std::uint32_t Opaque(int x0, int y0, int x1, int y1) const { return _Sum(_opaque, x0, y0, x1, y1); }
    std::uint32_t Clear(int x0, int y0, int x1, int y1) const { return _Sum(_clear, x0, y0, x1, y1); }

private:
    std::size_t _At(int x, int y) const {
        return static_cast<std::size_t>(y - _y0) * _w + static_cast<std::size_t>(x - _x0);
    }
    std::uint32_t _Sum(const std::vector<std::uint32_t>& t, int x0, int y0, int x1, int y1) const {
        // The corner taken off twice is added back. In an all-opaque window starting at 0,0, the
        // area [2, 5) x [2, 4) gives 20 - 8 - 10 + 4 = 6. An intermediate value may wrap below
        // zero, but unsigned arithmetic still ends on the right count.
        return t[_At(x1, y1)] - t[_At(x0, y1)] - t[_At(x1, y0)] + t[_At(x0, y0)];
    }

    int _x0, _y0, _w;
    std::vector<std::uint32_t> _opaque, _clear;
};

// Adds a row's runs of a class, growing a rectangle of the rows below when a run matches it.
void AddRow(std::vector<Rect>& done, std::vector<Rect>& open, std::vector<Rect>& runs) {
    std::vector<Rect> stillOpen;
    for (Rect& run : runs) {
        // Only a run with the same left edge and width that starts where the rectangle ends may
        // extend it, so the result stays a rectangle. Two rows with runs of width 32 and height 16
        // at x 0 become one 32 x 32 rectangle; a third of width 48 starts a new one.
        auto match = std::find_if(open.begin(), open.end(), [&](const Rect& r) {
            return r.x == run.x && r.width == run.width && r.y + r.height == run.y;
        });
        if (match != open.end()) {
            match->height += run.height;
            stillOpen.push_back(*match);
            open.erase(match);
        } else {
            stillOpen.push_back(run);
        }
    }
    // Whatever this row did not extend can never grow again, so it is finished. A row without runs
    // therefore closes every open rectangle.
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(stillOpen);
    runs.clear();
}

}  // namespace

SpriteCells SpriteCells::Build(const Texture& texture, const Rect& region) {
    SpriteCells cells;
    const int tw = texture.Width(), th = texture.Height();
    // Edges are rounded to whole pixels and clamped to the texture, the far edge never below the
    // near one; a region wholly outside gives no cells.
    const int rx0 = std::clamp(static_cast<int>(std::lround(region.x)), 0, tw);
    const int ry0 = std::clamp(static_cast<int>(std::lround(region.y)), 0, th);
    const int rx1 = std::clamp(static_cast<int>(std::lround(region.x + region.width)), rx0, tw);
    const int ry1 = std::clamp(static_cast<int>(std::lround(region.y + region.height)), ry0, th);
    if (rx1 <= rx0 || ry1 <= ry0) return cells;
    // The region and the ring of texels bilinear sampling can reach beyond it.
    const int wx0 = std::max(rx0 - 1, 0), wy0 = std::max(ry0 - 1, 0);
    const int wx1 = std::min(rx1 + 1, tw), wy1 = std::min(ry1 + 1, th);
    const AlphaCounts counts(texture, wx0, wy0, wx1, wy1);

    std::vector<Rect> openOpaque, openTranslucent, runOpaque, runTranslucent;
    for (int cy = ry0; cy < ry1; cy += kCellSize) {
        // The last row and column may be smaller: a region 40 wide has cells of 16, 16 and 8.
        const int cy1 = std::min(cy + kCellSize, ry1);
        const int sy0 = std::max(cy - 1, wy0), sy1 = std::min(cy1 + 1, wy1);
        CellClass last = CellClass::Empty;
        for (int cx = rx0; cx < rx1; cx += kCellSize) {
            const int cx1 = std::min(cx + kCellSize, rx1);
            const int sx0 = std::max(cx - 1, wx0), sx1 = std::min(cx1 + 1, wx1);
            // The pixel count including the ring: an inner 16 x 16 cell looks at 18 x 18 = 324
            // pixels and is opaque only if all 324 are. At the texture's edge the ring is cut off
            // and the count shrinks with it.
            const auto n = static_cast<std::uint32_t>((sx1 - sx0) * (sy1 - sy0));
            const CellClass c = counts.Opaque(sx0, sy0, sx1, sy1) == n  ? CellClass::Opaque
                                : counts.Clear(sx0, sy0, sx1, sy1) == n ? CellClass::Empty
                                                                        : CellClass::Translucent;
            if (c != CellClass::Empty) {
                std::vector<Rect>& runs = c == CellClass::Opaque ? runOpaque : runTranslucent;
                const Rect cell{static_cast<float>(cx - rx0), static_cast<float>(cy - ry0),
                                static_cast<float>(cx1 - cx), static_cast<float>(cy1 - cy)};
                // The reset of last at each row start guarantees that a match has a run from this
                // same row to widen.
                if (c == last)
                    runs.back().width += cell.width;
                else
                    runs.push_back(cell);
            }
            last = c;
        }
        // Called for each row even when it has no runs, because that is what closes the rectangles
        // left open by the row before.
        AddRow(cells.opaque, openOpaque, runOpaque);
        AddRow(cells.translucent, openTranslucent, runTranslucent);
    }
    // Rectangles reaching the top row are still open and have to be added here.
    cells.opaque.insert(cells.opaque.end(), openOpaque.begin(), openOpaque.end());
    cells.translucent.insert(cells.translucent.end(), openTranslucent.begin(), openTranslucent.end());
    return cells;
}

std::shared_ptr<const SpriteCells> SpriteCells::For(const Sprite& sprite) {
    if (sprite.texture == nullptr || sprite.texture->IsEmpty()) return nullptr;
    struct Entry {
        // A weak reference, so the cache does not keep textures alive. It also exposes a new
        // texture that reuses a dead one's address, which the raw pointer in the key cannot tell
        // apart.
        std::weak_ptr<Texture> texture;
        std::uint64_t revision = 0;
        std::shared_ptr<const SpriteCells> cells;
    };
    using Key = std::tuple<const Texture*, float, float, float, float>;
    static std::map<Key, Entry> cache;
    const Rect& r = sprite.rect;
    const Key key{sprite.texture.get(), r.x, r.y, r.width, r.height};
    // Inserts an empty entry when the key is new. The sweep below must spare it, since its texture
    // reference still counts as expired; erasing other map entries leaves this reference valid.
    Entry& entry = cache[key];
    if (entry.cells != nullptr && entry.texture.lock() == sprite.texture &&
        entry.revision == sprite.texture->Revision())
        return entry.cells;
    // A new picture: drop what belonged to textures that are gone.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.texture.expired() && &it->second != &entry ? cache.erase(it) : std::next(it);
    entry.texture = sprite.texture;
    entry.revision = sprite.texture->Revision();
    // Renderers that still hold the former cells keep them alive through their own pointer.
    entry.cells = std::make_shared<const SpriteCells>(Build(*sprite.texture, r));
    return entry.cells;
}

}  // namespace engine
