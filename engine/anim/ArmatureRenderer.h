#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/image/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine::anim {

// Draws an armature as one renderer: its images are packed into one texture per armature (made
// the first time it is drawn, so a run without graphics loads no picture). The armature plays by
// the game clock in Update and is posed in its object's own space in LateUpdate, so points read
// off its bones agree with the picture whether or not anything is drawn.
class ArmatureRenderer : public Renderer {
public:
    // Starts a fresh instance of `data` (the placeholder when null).
    void SetData(std::shared_ptr<const ArmatureData> data);
    Armature* GetArmature() const { return _armature.get(); }

    // Shows the attachment named `name` + `suffix` in place of each attachment that has such a
    // twin (the side-coloured parts); an empty suffix shows the drawn ones.
    void SetAttachmentSuffix(const std::string& suffix);
    // Shows `attachment` of `slot` whatever the animation keys (empty: the keyed one again).
    void OverrideAttachment(int slot, const std::string& attachment);
    // Hides or shows one slot.
    void SetSlotVisible(int slot, bool visible);
    bool IsSlotVisible(int slot) const;
    // Tint over everything (fades, blinks).
    Color color;

    // Turns `bone` (and what hangs on it) to `degrees` in the object's space after every pose,
    // whatever the animation keys; a bone of -1 lets the animation turn it again.
    void AimBone(int bone, float degrees);
    // A bone's placement in the object's space after the last pose (and aim).
    Affine2 BoneLocal(int bone) const;

    // Poses now (LateUpdate does it each frame).
    void PoseNow();

    const Texture* _DrawTexture() const override;
    void _Emit(DrawEmitter& emitter, const Matrix2D& toWorld) const override;

    // The packed picture of an armature's images and where each image lies in it (texture
    // coordinates, lower-left origin); built once per armature and shared.
    struct Packed {
        std::shared_ptr<Texture> texture;
        std::vector<std::vector<Rect>> uv;  // [slot][attachment]
    };
    static std::shared_ptr<const Packed> Pack(const ArmatureData& data);

protected:
    void Update() override;
    void LateUpdate() override;

private:
    void _RebuildRemap();

    std::unique_ptr<Armature> _armature;
    std::string _suffix;
    std::vector<std::string> _overrides;   // per slot; empty: none
    std::vector<std::vector<int>> _remap;  // [slot][attachment] -> attachment shown
    std::vector<char> _hidden;             // per slot
    mutable std::shared_ptr<const Packed> _packed;
    int _aimBone = -1;
    float _aimDegrees = 0.0f;
    std::vector<char> _aimed;     // per bone: on the aimed bone's branch
    std::vector<Affine2> _world;  // bone placements after the aim
};

}  // namespace engine::anim
