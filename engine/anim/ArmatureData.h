#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"

namespace engine::anim {

// Straight-alpha colour, 0..1 a channel.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

// A 2x3 affine matrix: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    // Translate, then rotate (degrees, counter-clockwise), then scale: T * R * S.
    static Affine2 FromTransform(float x, float y, float rotationDegrees, float scaleX, float scaleY);

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This matrix after `inner`: (*this * inner).Apply(p) == Apply(inner.Apply(p)).
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
};

enum class CurveType : std::uint8_t { Linear, Stepped, Bezier };

// How a key eases towards the next one. A bezier runs from (0, 0) to (1, 1) through the control
// points (cx1, cy1) and (cx2, cy2); x is the fraction of time, y the fraction of change.
struct Curve {
    CurveType type = CurveType::Linear;
    float cx1 = 0.0f;
    float cy1 = 0.0f;
    float cx2 = 1.0f;
    float cy2 = 1.0f;

    // The fraction of change at the fraction of time `t` (0..1).
    float Apply(float t) const;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of a bone defined earlier; -1 for a root
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float length = 0.0f;
};

// An image drawn on a slot's bone. Lengths are in world units (the file's pixels divided by the
// armature's pixels per unit); the region is in pixels of the image.
struct AttachmentData {
    std::string name;
    std::string image;      // as written, relative to the armature's art folder
    std::string imagePath;  // art folder + "/" + image; what a renderer loads
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float pivotX = 0.5f;  // 0..1 of the width, from the left
    float pivotY = 0.5f;  // 0..1 of the height, from the bottom
    // Part of the image to show, pixels from its top-left corner; a width of 0 means the whole image.
    int regionX = 0;
    int regionY = 0;
    int regionWidth = 0;
    int regionHeight = 0;
    // Lower-left, lower-right, upper-right, upper-left corners in the bone's space.
    Vector2 corners[4];
};

struct SlotData {
    std::string name;
    int bone = 0;
    int attachment = -1;  // index into `attachments` shown in the set-up pose; -1 shows nothing
    Color color;
    std::vector<AttachmentData> attachments;

    int FindAttachment(std::string_view attachmentName) const;
};

// Keys of one timeline are in strictly increasing time, from 0.
struct FloatKey {
    float time = 0.0f;
    float value = 0.0f;
    Curve curve;
};

struct PairKey {
    float time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    Curve curve;
};

struct ColorKey {
    float time = 0.0f;
    Color color;
    Curve curve;
};

// Attachments and draw order change in steps.
struct AttachmentKey {
    float time = 0.0f;
    int attachment = -1;  // -1 hides the slot
};

struct DrawOrderKey {
    float time = 0.0f;
    std::vector<int> order;  // every slot index once, back to front
};

struct EventKey {
    float time = 0.0f;
    std::string name;
};

// Keyed offsets of one bone: rotation adds to the set-up rotation, translation to its position,
// scale multiplies its scale.
struct BoneTimeline {
    int bone = 0;
    std::vector<FloatKey> rotate;
    std::vector<PairKey> translate;
    std::vector<PairKey> scale;
};

// Keyed attachment and colour of one slot; the colour replaces the set-up colour.
struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
};

struct AnimationData {
    std::string name;
    float duration = 0.0f;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<EventKey> events;  // in time order
    std::vector<DrawOrderKey> drawOrder;
};

// The state machine of an animator, as the armature file may carry it.
struct AnimatorStateData {
    std::string name;
    std::string animation;  // empty: the state plays nothing
    int playTimes = 0;      // 0 loops forever
    float fadeIn = 0.0f;    // seconds mixed from the previous pose
};

struct AnimatorTransitionData {
    std::string from;  // empty: from any state
    std::string to;
    std::string trigger;  // empty: when the state's animation completes
};

struct AnimatorData {
    std::string initial;  // empty: the first state
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransitionData> transitions;

    int FindState(std::string_view stateName) const;
};

// One armature as read from its file; shared read-only by every instance playing it.
struct ArmatureData {
    std::string name;
    std::string file;  // where it was read from, for log lines
    std::string art;   // folder of the images, relative to the assets
    float pixelsPerUnit = 100.0f;
    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;  // in set-up draw order, back to front
    std::vector<AnimationData> animations;
    AnimatorData animator;  // no states when the file has none

    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    int FindAnimation(std::string_view animationName) const;
    const AnimationData* GetAnimation(std::string_view animationName) const;
};

// The stand-in shown for an armature that failed to load: one slot showing a 1 x 1 magenta box
// with no image, and no animations.
std::shared_ptr<const ArmatureData> PlaceholderArmature();

}  // namespace engine::anim
