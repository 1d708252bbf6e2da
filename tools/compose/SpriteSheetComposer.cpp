/*
 * Poses an armature at evenly spaced points of its animations, draws each pose and gathers the
 * pictures into sprite output. Both public methods first measure a picture size with FrameSize and
 * build one camera from it, so the frames of a run share a size and an origin at the centre.
 * ComposeSprite passes its frames and per-frame anchor points to a sprite group and packs an
 * atlas; Export cuts its frames to a common box and writes the sheets and JSON itself. The
 * armature holds the current pose, so it must be posed before each draw or bone lookup.
 */
#include "SpriteSheetComposer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "RenderCameraCtrl.h"
#include "data/Truncate.h"
#include "engine/anim/Armature.h"
#include "engine/image/ImageCodec.h"

namespace {

// The picture size that holds every pose of every animation, centred on the armature's origin.
void FrameSize(engine::anim::Armature& armature, const std::vector<std::string>& animations, int frames,
               int& width, int& height) {
    // The extents start above zero, so an armature that draws nothing still gets a usable picture:
    // 0.1 units is 10 pixels, giving 2 * 10 + 4 = 24 pixels a side.
    float extentX = 0.1f, extentY = 0.1f;
    for (const std::string& name : animations) {
        if (!armature.HasAnimation(name)) continue;
        for (int f = 0; f < frames; ++f) {
            // The progress stops short of 1: with 8 frames it runs 0, 0.125 ... 0.875, so a
            // looping animation does not show its first pose twice. ComposeSprite steps through
            // the same fractions, so it draws the poses measured here.
            armature.PlayFromProgress(name, static_cast<float>(f) / frames, 1);
            armature.Pose();
            for (const auto& quad : armature.DrawList())
                for (const auto& c : quad.corners) {
                    // The farther side decides, because the picture reaches equally far on both
                    // sides of the origin.
                    extentX = std::max(extentX, std::fabs(c.x));
                    extentY = std::max(extentY, std::fabs(c.y));
                }
        }
    }
    // An extent of 1.234 units becomes 124 pixels after rounding up, then 2 * 124 + 4 = 252: two
    // spare pixels at each edge. The result is always even, so width / 2 is the exact centre that
    // Export relies on.
    width = 2 * static_cast<int>(std::ceil(extentX * 100.0f)) + 4;
    height = 2 * static_cast<int>(std::ceil(extentY * 100.0f)) + 4;
}

// A negative index means no bone and yields the armature's origin, which the camera maps to the
// picture's centre. Callers can thus record a point for a missing bone without a special case.
engine::Vector2 Origin(const engine::anim::Armature& armature, int bone) {
    if (bone < 0) return {0.0f, 0.0f};
    const auto& m = armature.BoneWorld(bone);
    return {m.tx, m.ty};
}

}  // namespace

bool SpriteSheetComposer::ComposeSprite(std::string& error) {
    if (Prefab == nullptr) {
        error = "no template to compose";
        return false;
    }
    engine::anim::Armature armature(Prefab);
    armature.SetTimeScale(0.0f);
    const engine::anim::ArmatureData& data = *Prefab;
    const int mask = maskSlot.empty() ? -1 : data.FindSlot(maskSlot);
    // The gas mask is not photographed; the renderer shows its own.
    if (mask >= 0) armature.SetSlotColor(mask, {1, 1, 1, 0});
    int width = 0, height = 0;
    FrameSize(armature, animations, framesCount, width, height);
    RenderCameraCtrl camera(width, height, imageDir);
    // The mask's bone is still followed although its slot is hidden, because the renderer needs to
    // know where to put its own mask.
    const int maskBone = mask >= 0 ? data.slots[static_cast<std::size_t>(mask)].bone : -1;
    const int gunBone = gunPointBone.empty() ? -1 : data.FindBone(gunPointBone);
    const int deathBone = deathPointBone.empty() ? -1 : data.FindBone(deathPointBone);
    SpriteGroup group(data.name);
    // One attachment with the suffix anywhere in the armature turns on the second series for every
    // animation. Without any, enemyFrames stays empty and the extra drawing is saved.
    bool sideColours = false;
    for (const auto& slot : data.slots)
        for (const auto& a : slot.attachments)
            sideColours = sideColours || a.name.ends_with("_enemy");
    for (const std::string& name : animations) {
        const engine::anim::AnimationData* animation = data.GetAnimation(name);
        if (animation == nullptr) continue;  // a name the armature lacks is skipped
        std::vector<std::shared_ptr<const engine::Texture>> frames, enemyFrames;
        std::vector<float> parameters;
        for (int f = 0; f < framesCount; ++f) {
            armature.PlayFromProgress(name, static_cast<float>(f) / framesCount, 1);
            armature.Pose();
            frames.push_back(camera.Render(armature));
            if (sideColours) enemyFrames.push_back(camera.Render(armature, "_enemy"));
            const engine::Vector2 m = camera.WorldToImage(Origin(armature, maskBone));
            float maskAngle = 0.0f;
            if (maskBone >= 0) {
                const auto& w = armature.BoneWorld(maskBone);
                // The factor is 180 / pi, so the angle is in degrees from -180 to 180; b = 1 with
                // a = 0 gives 90. Without a mask bone it stays 0.
                maskAngle = std::atan2(w.b, w.a) * 57.2957795f;
            }
            const engine::Vector2 g = camera.WorldToImage(Origin(armature, gunBone));
            const engine::Vector2 d = camera.WorldToImage(Origin(armature, deathBone));
            // Each frame adds seven floats in a fixed order: mask x, y and angle, gun x and y,
            // death x and y. The values of frame f therefore start at 7 * f, and a reader must use
            // the same order.
            parameters.insert(parameters.end(), {m.x, m.y, maskAngle, g.x, g.y, d.x, d.y});
        }
        // Whole frames per second; a long animation still plays at one at least.
        const int fps = std::max(1, Data::Truncate(framesCount / std::max(animation->duration, 1e-3f)));
        group.AddSpriteSet(name, std::move(frames), 5, fps, std::move(parameters), std::move(enemyFrames));
    }
    // The camera collects unreadable images over the whole run, so one check here reports them
    // together. On this failure the atlas member keeps its former value.
    if (!camera.Error().empty()) {
        error = data.file + ": " + camera.Error();
        return false;
    }
    // The atlas is stored before it is packed, so it is set even if packing fails; the returned
    // value tells whether it can be used.
    atlas = std::make_unique<Atlas>(std::move(group));
    return atlas->PackTextures(error);
}

bool FrameArrayExporter::Export(const std::filesystem::path& folder, std::string& error) const {
    if (Prefab == nullptr) {
        error = "no template to export";
        return false;
    }
    engine::anim::Armature armature(Prefab);
    armature.SetTimeScale(0.0f);
    // Names the armature lacks are dropped here, because the loop below uses the result of
    // GetAnimation without a null test.
    std::vector<std::string> present;
    for (const std::string& name : animations)
        if (armature.HasAnimation(name)) present.push_back(name);
    int width = 0, height = 0;
    FrameSize(armature, present, 8, width, height);
    RenderCameraCtrl camera(width, height, imageDir);
    struct Tag {
        std::string name;
        int from, to;
    };
    std::vector<Tag> tags;
    std::vector<std::shared_ptr<const engine::Texture>> frames, enemyFrames;
    for (const std::string& name : present) {
        const float duration = Prefab->GetAnimation(name)->duration;
        // Half a second gives 6 frames, 0.02 seconds rounds to 0 and is raised to 1, and 2 seconds
        // gives 24, cut to 12. A cut animation is still sampled along its full length, in wider
        // steps.
        const int count = std::clamp(static_cast<int>(std::lround(duration * kFps)), 1, 12);
        // The tag is made before its frames are added, so frames.size() is the first index. Both
        // ends are inclusive: 6 frames, then 4, give 0 to 5 and 6 to 9.
        tags.push_back({name, static_cast<int>(frames.size()), static_cast<int>(frames.size()) + count - 1});
        for (int f = 0; f < count; ++f) {
            armature.PlayFromProgress(name, static_cast<float>(f) / count, 1);
            armature.Pose();
            frames.push_back(camera.Render(armature));
            // Drawn even when no part has a twin, so index i names the same pose in both lists, as
            // the sheet loop needs.
            enemyFrames.push_back(camera.Render(armature, "_enemy"));
        }
    }
    if (!camera.Error().empty()) {
        error = Prefab->file + ": " + camera.Error();
        return false;
    }
    // Both colour series are measured together, so one box fits either sheet and one JSON
    // describes both.
    std::vector<std::shared_ptr<const engine::Texture>> all = frames;
    all.insert(all.end(), enemyFrames.begin(), enemyFrames.end());
    int box[4];
    // The box is x, y, width and height. The fallback at the corner makes the half sizes below
    // reach the picture's edge, so the whole picture is kept.
    if (!SpriteSet::TrimmedBox(all, box)) box[0] = box[1] = 0, box[2] = box[3] = 1;
    // The box is made symmetric about the picture's centre, so the quad's centre stays the origin.
    const int halfW = std::max(width / 2 - box[0], box[0] + box[2] - width / 2);
    // With a height of 200 and a box from 40 that is 100 high, the sides need 60 and 40 pixels;
    // the larger wins, giving y0 = 40 and h = 120.
    const int halfH = std::max(height / 2 - box[1], box[1] + box[3] - height / 2);
    const int x0 = width / 2 - halfW, y0 = height / 2 - halfH, w = 2 * halfW, h = 2 * halfH;
    const int columns = std::min(kColumns, static_cast<int>(frames.size()));
    // Rounds up so a partly filled last row counts: 20 frames in 8 columns need (20 + 7) / 8 = 3
    // rows.
    const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
    engine::Texture sheet(columns * w, rows * h), enemySheet(columns * w, rows * h);
    std::string json = "{\"frames\":[";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const int cx = static_cast<int>(i) % columns, cy = static_cast<int>(i) / columns;
        // The sheet's rows count from its top; the picture's from its bottom.
        const int px = cx * w, py = sheet.Height() - (cy + 1) * h;
        sheet.SetPixels(px, py, w, h, frames[i]->GetPixels(x0, y0, w, h));
        enemySheet.SetPixels(px, py, w, h, enemyFrames[i]->GetPixels(x0, y0, w, h));
        // The JSON counts y from the top, unlike SetPixels. With 3 rows of 120 pixels, frame 0 is
        // drawn at y = 240 but listed at y = 0.
        json += (i ? "," : "") + std::string("{\"frame\":{\"x\":") + std::to_string(px) +
                ",\"y\":" + std::to_string(cy * h) + ",\"w\":" + std::to_string(w) +
                ",\"h\":" + std::to_string(h) + "}}";
    }
    json += "],\"meta\":{\"size\":{\"w\":" + std::to_string(sheet.Width()) +
            ",\"h\":" + std::to_string(sheet.Height()) + "},\"frameTags\":[";
    for (std::size_t i = 0; i < tags.size(); ++i)
        json += (i ? "," : "") + std::string("{\"name\":\"") + tags[i].name +
                "\",\"from\":" + std::to_string(tags[i].from) + ",\"to\":" + std::to_string(tags[i].to) + "}";
    json += "]}}";
    std::error_code ec;
    // With an error code the call does not throw, and a folder that already exists is no error.
    // The code is tested before the first write.
    std::filesystem::create_directories(folder, ec);
    // An empty byte list counts as a failure too, so an encoder that returns nothing is reported.
    auto write = [&](const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out) && !bytes.empty();
    };
    // The chain stops at the first failure, leaving files already written in place; the JSON comes
    // last.
    const bool ok = !ec && write(folder / "sheet.png", engine::ImageCodec::EncodePng(sheet)) &&
                    write(folder / "sheet_enemy.png", engine::ImageCodec::EncodePng(enemySheet)) &&
                    write(folder / "sheet.json", std::vector<std::uint8_t>(json.begin(), json.end()));
    if (!ok) error = "cannot write the frame sheet in " + folder.string();
    return ok;
}
