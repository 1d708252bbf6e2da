/*
 * Draws a posed armature into a texture on the CPU. Render walks the draw list in order, fetches
 * each part's picture through the _Image cache, maps the quad to pixels with WorldToImage and
 * blends it over what is already there. Pictures that cannot be loaded are noted in _error and
 * skipped, so Render returns a texture even when parts are missing. The object built last is also
 * reachable through the shared `instance` pointer.
 */
#include "RenderCameraCtrl.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/image/ImageCodec.h"

RenderCameraCtrl::RenderCameraCtrl(int width, int height, std::string imageDir)
    : _width(width), _height(height), _imageDir(std::move(imageDir)) {
    instance = this;
}

RenderCameraCtrl::~RenderCameraCtrl() {
    // A newer object may have taken over `instance`; destroying the older one must not clear it.
    if (instance == this) instance = nullptr;
}

engine::Vector2 RenderCameraCtrl::WorldToImage(engine::Vector2 p) const {
    // World (0, 0) is the middle of the picture, at 100 pixels a unit with y still pointing up. In
    // a 200 x 100 picture, (0.5, -0.25) lands on (150, 25).
    return {_width / 2.0f + p.x * 100.0f, _height / 2.0f + p.y * 100.0f};
}

const engine::Texture* RenderCameraCtrl::_Image(const std::string& path) {
    auto found = _images.find(path);
    // A failed load is cached as null as well, so its message is added to _error once per path and
    // the disk is not tried again.
    if (found != _images.end()) return found->second.get();
    std::unique_ptr<engine::Texture> image;
    std::ifstream in(_imageDir + "/" + path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    engine::ImageDecodeResult decoded = engine::ImageCodec::Decode(bytes);
    // Reading through stream buffer iterators does not touch the stream's state, so `in` still
    // tells whether the file could be opened.
    if (in && decoded.Ok())
        image = std::make_unique<engine::Texture>(std::move(decoded.texture));
    else
        _error += (_error.empty() ? "" : "; ") + std::string("missing image ") + _imageDir + "/" + path;
    return _images.emplace(path, std::move(image)).first->second.get();
}

std::shared_ptr<engine::Texture> RenderCameraCtrl::Render(const engine::anim::Armature& armature,
                                                          const std::string& suffix) {
    auto out = std::make_shared<engine::Texture>(_width, _height);
    // The quad is a copy because the suffix swap below changes its attachment and corners.
    for (engine::anim::DrawQuad quad : armature.DrawList()) {
        if (quad.attachment == nullptr || quad.attachment->imagePath.empty()) continue;
        if (!suffix.empty()) {
            const auto& slot = armature.Data().slots[static_cast<std::size_t>(quad.slot)];
            const int twin = slot.FindAttachment(quad.attachment->name + suffix);
            if (twin >= 0) {
                quad.attachment = &slot.attachments[static_cast<std::size_t>(twin)];
                // The twin may have corners of its own, so they are worked out again from the
                // bone; keeping the old ones would stretch its picture over the first attachment's
                // shape.
                const auto& bone = armature.BoneWorld(slot.bone);
                for (int k = 0; k < 4; ++k)
                    quad.corners[k] = bone.Apply(quad.attachment->corners[k]);
            }
        }
        const engine::Texture* image = _Image(quad.attachment->imagePath);
        if (image == nullptr || image->IsEmpty()) continue;
        const auto& a = *quad.attachment;
        // The image region, lower-left origin.
        int rw = a.regionWidth > 0 ? std::min(a.regionWidth, image->Width()) : image->Width();
        int rh = a.regionWidth > 0 ? std::min(a.regionHeight, image->Height()) : image->Height();
        int rx = a.regionWidth > 0 ? a.regionX : 0;
        // Regions are measured from the top of the image but pixels are read from the bottom. In
        // an image 256 high, a region at y 10 and 50 high starts at 256 - 10 - 50 = 196.
        int ry = a.regionWidth > 0 ? image->Height() - a.regionY - rh : 0;
        const engine::Vector2 o = WorldToImage(quad.corners[0]);
        const engine::Vector2 px = WorldToImage(quad.corners[1]);
        const engine::Vector2 py = WorldToImage(quad.corners[3]);
        const float ux = px.x - o.x, uy = px.y - o.y, vx = py.x - o.x, vy = py.y - o.y;
        const float det = ux * vy - uy * vx;
        // The determinant is the quad's signed area in pixels. A part squashed to a line has none,
        // and the divisions below would fail.
        if (std::fabs(det) < 1e-6f) continue;
        float minX = o.x, maxX = o.x, minY = o.y, maxY = o.y;
        for (const auto& c : quad.corners) {
            const engine::Vector2 p = WorldToImage(c);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // Clamping to the picture keeps parts that hang over its edge from writing outside it.
        const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
        const int x1 = std::min(_width - 1, static_cast<int>(std::ceil(maxX)));
        const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
        const int y1 = std::min(_height - 1, static_cast<int>(std::ceil(maxY)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float dx = x + 0.5f - o.x, dy = y + 0.5f - o.y;
                // Solves d = s * u + t * v at the pixel's centre. With u (40, 0), v (0, 20) and d
                // (10, 5) the determinant is 800 and both s and t are 0.25. A mirrored quad turns
                // the determinant negative, and the signs cancel.
                const float s = (dx * vy - dy * vx) / det;
                const float t = (ux * dy - uy * dx) / det;
                // Leaving out 1 keeps the sample inside the region, and neighbouring quads do not
                // both draw their shared edge.
                if (s < 0.0f || s >= 1.0f || t < 0.0f || t >= 1.0f) continue;
                const engine::Color32 src =
                    image->GetPixel(rx + static_cast<int>(s * rw), ry + static_cast<int>(t * rh));
                const float alpha = src.a / 255.0f * quad.color.a;
                // Besides saving work, this keeps `oa` above zero for the division in `mix`.
                if (alpha <= 0.0f) continue;
                const engine::Color32 dst = out->GetPixel(x, y);
                const float da = dst.a / 255.0f;
                const float oa = alpha + da * (1.0f - alpha);
                auto mix = [&](float sc, float tint, std::uint8_t dc) {
                    // Colours are stored without alpha multiplied in, so the weighted sum is
                    // divided by the resulting alpha. A half-transparent 200 over an opaque 100,
                    // untinted, gives 150.
                    const float v = (sc / 255.0f * tint * alpha + dc / 255.0f * da * (1.0f - alpha)) / oa;
                    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
                };
                out->SetPixel(x, y,
                              {mix(src.r, quad.color.r, dst.r), mix(src.g, quad.color.g, dst.g),
                               mix(src.b, quad.color.b, dst.b),
                               static_cast<std::uint8_t>(std::clamp(std::lround(oa * 255.0f), 0L, 255L))});
            }
    }
    return out;
}
