#include "SpriteSheetComposer.h"

#include <algorithm>
#include <cmath>

#include "RenderCameraCtrl.h"
#include "data/Truncate.h"
#include "engine/anim/Armature.h"

namespace {

// The picture size that holds every pose of every animation, centred on the armature's origin.
void FrameSize(engine::anim::Armature& armature, const std::vector<std::string>& animations, int frames,
               int& width, int& height) {
    float extentX = 0.1f, extentY = 0.1f;
    for (const std::string& name : animations) {
        if (!armature.HasAnimation(name)) continue;
        for (int f = 0; f < frames; ++f) {
            armature.PlayFromProgress(name, static_cast<float>(f) / frames, 1);
            armature.Pose();
            for (const auto& quad : armature.DrawList())
                for (const auto& c : quad.corners) {
                    extentX = std::max(extentX, std::fabs(c.x));
                    extentY = std::max(extentY, std::fabs(c.y));
                }
        }
    }
    width = 2 * static_cast<int>(std::ceil(extentX * 100.0f)) + 4;
    height = 2 * static_cast<int>(std::ceil(extentY * 100.0f)) + 4;
}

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
    const int maskBone = mask >= 0 ? data.slots[static_cast<std::size_t>(mask)].bone : -1;
    const int gunBone = gunPointBone.empty() ? -1 : data.FindBone(gunPointBone);
    const int deathBone = deathPointBone.empty() ? -1 : data.FindBone(deathPointBone);
    SpriteGroup group(data.name);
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
                maskAngle = std::atan2(w.b, w.a) * 57.2957795f;
            }
            const engine::Vector2 g = camera.WorldToImage(Origin(armature, gunBone));
            const engine::Vector2 d = camera.WorldToImage(Origin(armature, deathBone));
            parameters.insert(parameters.end(), {m.x, m.y, maskAngle, g.x, g.y, d.x, d.y});
        }
        // Whole frames per second; a long animation still plays at one at least.
        const int fps = std::max(1, Data::Truncate(framesCount / std::max(animation->duration, 1e-3f)));
        group.AddSpriteSet(name, std::move(frames), 5, fps, std::move(parameters), std::move(enemyFrames));
    }
    if (!camera.Error().empty()) {
        error = data.file + ": " + camera.Error();
        return false;
    }
    atlas = std::make_unique<Atlas>(std::move(group));
    return atlas->PackTextures(error);
}
