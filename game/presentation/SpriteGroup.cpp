/*
 * Builds sprite-sheet animations in two ways: the JSON constructors read finished sets back, and
 * AddSpriteSet composes new ones from rendered frames. Composing constructs the set, packs its
 * frames into a grid, works out the anchor positions and stores the result; GetJsonData then
 * writes the numbers under the keys the constructors read. The anchor positions are not written,
 * since both ways recompute them from the parameters and the original frame size, which therefore
 * has to be known first.
 */
#include "presentation/SpriteGroup.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "data/Truncate.h"
#include "engine/image/Texture.h"
#include "engine/json/JsonValue.h"

namespace {

// A missing key or a value that is not a number gives the fallback, so an incomplete record still
// loads.
int IntOf(const engine::json::Value& data, const char* key, int fallback) {
    const engine::json::Value* v = data.Find(key);
    return v != nullptr && v->IsNumber() ? Data::Truncate(v->AsFloat()) : fallback;
}

}  // namespace

SpriteSet::SpriteSet(const engine::json::Value& data) {
    if (const engine::json::Value* v = data.Find("name"); v != nullptr && v->IsString())
        name = std::string(v->AsString());
    originalWidth = IntOf(data, "originalWidth", 0);
    originalHeight = IntOf(data, "originalHeight", 0);
    posX = IntOf(data, "posX", 0);
    posY = IntOf(data, "posY", 0);
    width = IntOf(data, "width", 0);
    height = IntOf(data, "height", 0);
    frames = IntOf(data, "frames", 0);
    rows = IntOf(data, "rows", 2);
    columns = IntOf(data, "columns", 2);
    fps = static_cast<float>(IntOf(data, "fps", 12));
    if (const engine::json::Value* p = data.Find("parameters"); p != nullptr && p->IsArray())
        for (const engine::json::Value& f : p->Elements())
            parameters.push_back(f.AsFloat());
    // Has to come last, because it reads the original size and the parameters filled in above.
    _InitPositions();
}

// Each frame takes seven parameters in a row: mask x, y and rotation about z, gun point x and y,
// head x and y. Points are given in frame pixels and stored relative to the frame's centre,
// divided by 100: in a frame 200 wide, x 150 becomes (150 - 100) / 100 = 0.5.
void SpriteSet::_InitPositions() {
    maskPositions.clear();
    maskRotations.clear();
    gunPointPositions.clear();
    headPositions.clear();
    const float cx = originalWidth / 2.0f, cy = originalHeight / 2.0f;
    // Only complete groups of seven count: 15 parameters give two frames and the last value is
    // ignored.
    for (std::size_t i = 0; 7 * (i + 1) <= parameters.size(); ++i) {
        const float* p = &parameters[7 * i];
        maskPositions.push_back({(p[0] - cx) / 100.0f, (p[1] - cy) / 100.0f, 0.0f});
        maskRotations.push_back({0.0f, 0.0f, p[2]});
        gunPointPositions.push_back({(p[3] - cx) / 100.0f, (p[4] - cy) / 100.0f, 0.0f});
        headPositions.push_back({(p[5] - cx) / 100.0f, (p[6] - cy) / 100.0f, 0.0f});
    }
}

SpriteGroup::SpriteGroup(const engine::json::Value& data) {
    if (const engine::json::Value* v = data.Find("name"); v != nullptr && v->IsString())
        name = std::string(v->AsString());
    if (const engine::json::Value* sets = data.Find("spriteSets"); sets != nullptr && sets->IsArray())
        for (const engine::json::Value& s : sets->Elements())
            spriteSets.emplace_back(s);
}

// Takes at least one cell per row, which keeps the division below from dividing by zero. Box and
// original size stay 0 until Pack runs.
SpriteSet::SpriteSet(std::string setName, std::vector<std::shared_ptr<const engine::Texture>> frameTextures,
                     int numberOfRows, int framesPerSecond, std::vector<float> frameParameters)
    : name(std::move(setName)),
      rows(std::max(1, numberOfRows)),
      fps(static_cast<float>(framesPerSecond)),
      parameters(std::move(frameParameters)),
      textures(std::move(frameTextures)) {
    frames = static_cast<int>(textures.size());
    // Rounds up so that a part-filled last row still gets its place: 7 frames at 3 per row give (7
    // + 2) / 3 = 3 grid rows.
    columns = (frames + rows - 1) / rows;
}

// Leaves box untouched when it returns false, so the caller has to fill it in that case.
bool SpriteSet::TrimmedBox(const std::vector<std::shared_ptr<const engine::Texture>>& frames, int box[4]) {
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    bool any = false;
    for (const auto& t : frames) {
        if (t == nullptr) continue;
        for (int y = 0; y < t->Height(); ++y)
            for (int x = 0; x < t->Width(); ++x) {
                if (t->GetPixel(x, y).a == 0) continue;
                // The first opaque pixel sets all four extremes; without this the starting zeros
                // would hold the minimum at 0.
                if (!any) {
                    minX = maxX = x;
                    minY = maxY = y;
                    any = true;
                }
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    }
    if (!any) return false;
    box[0] = minX;
    box[1] = minY;
    // Both extremes are inside the box.
    box[2] = maxX - minX + 1;
    box[3] = maxY - minY + 1;
    return true;
}

// Both old grids are dropped first, so a set that cannot be packed ends with none.
void SpriteSet::Pack() {
    packedTexture.reset();
    enemyPackedTexture.reset();
    if (textures.empty() || textures.front() == nullptr) return;
    int box[4];
    // One box is measured over both looks, so the enemy grid can share the cell size and offsets
    // of the first.
    std::vector<std::shared_ptr<const engine::Texture>> both = textures;
    both.insert(both.end(), enemyTextures.begin(), enemyTextures.end());
    // A set with no opaque pixel keeps an empty box at the corner.
    if (!TrimmedBox(both, box)) box[0] = box[1] = box[2] = box[3] = 0;
    const int bw = box[2], bh = box[3];
    // The spacing surrounds each cell's picture on all sides: a box 30 wide with spacing 5 makes a
    // cell 40 wide, leaving 10 pixels between neighbours.
    const int cellW = bw + 2 * spacing, cellH = bh + 2 * spacing;
    packedTexture = std::make_shared<engine::Texture>(rows * cellW, columns * cellH);
    originalWidth = textures.front()->Width();
    originalHeight = textures.front()->Height();
    posX = box[0];
    posY = box[1];
    width = bw;
    height = bh;
    auto place = [&](const std::vector<std::shared_ptr<const engine::Texture>>& frames,
                     engine::Texture& grid) {
        int cell = 0;
        for (const auto& t : frames) {
            if (t == nullptr) continue;  // a missing frame takes no cell
            const int x = spacing + (cell % rows) * cellW;
            // Rows fill from the top while y counts from the bottom. With two grid rows, a box 30
            // high and spacing 5, the grid is 80 high: the first row starts at y 80 - 30 - 5 = 45
            // and the second at 5.
            const int y = grid.Height() - bh - spacing - (cell / rows) * cellH;
            if (bw > 0 && bh > 0) grid.SetPixels(x, y, bw, bh, t->GetPixels(box[0], box[1], bw, bh));
            ++cell;
        }
    };
    place(textures, *packedTexture);
    // Without exactly one enemy frame per frame there is no second grid, and the pointer stays
    // null from the reset above.
    if (enemyTextures.size() == textures.size()) {
        enemyPackedTexture =
            std::make_shared<engine::Texture>(packedTexture->Width(), packedTexture->Height());
        place(enemyTextures, *enemyPackedTexture);
    }
}

namespace {

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Escaping the quote and the backslash keeps a name from ending the JSON string early.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Number(float value) {
    // JSON has no notation for infinity or NaN, so these are written as 0.
    if (!std::isfinite(value)) return "0";
    std::ostringstream s;
    // Nine significant digits are enough for a float to be read back as the same value.
    s.precision(9);
    s << value;
    return s.str();
}

}  // namespace

std::string SpriteSet::GetJsonData() const {
    std::ostringstream s;
    s << "{\"name\":" << Quote(name) << ",\"originalWidth\":" << originalWidth
      << ",\"originalHeight\":" << originalHeight << ",\"posX\":" << posX << ",\"posY\":" << posY
      << ",\"width\":" << width << ",\"height\":" << height << ",\"frames\":" << frames
      << ",\"rows\":" << rows << ",\"columns\":" << columns << ",\"fps\":" << Data::Truncate(fps)
      << ",\"parameters\":[";
    for (std::size_t i = 0; i < parameters.size(); ++i)
        s << (i ? "," : "") << Number(parameters[i]);
    s << "]}";
    return s.str();
}

void SpriteGroup::AddSpriteSet(std::string setName,
                               std::vector<std::shared_ptr<const engine::Texture>> frameTextures,
                               int numberOfRows, int framesPerSecond, std::vector<float> frameParameters,
                               std::vector<std::shared_ptr<const engine::Texture>> enemyFrameTextures) {
    // The order below matters: Pack needs the enemy frames for the shared box, and _InitPositions
    // needs the original size that Pack takes from the first frame.
    SpriteSet set(std::move(setName), std::move(frameTextures), numberOfRows, framesPerSecond,
                  std::move(frameParameters));
    set.enemyTextures = std::move(enemyFrameTextures);
    set.Pack();
    set._InitPositions();
    spriteSets.push_back(std::move(set));
}

std::string SpriteGroup::GetJsonData() const {
    std::string out = "{\"name\":" + Quote(name) + ",\"spriteSets\":[";
    for (std::size_t i = 0; i < spriteSets.size(); ++i)
        out += (i ? "," : "") + spriteSets[i].GetJsonData();
    return out + "]}";
}
