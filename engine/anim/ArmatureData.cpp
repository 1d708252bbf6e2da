#include "engine/anim/ArmatureData.h"

#include <cmath>
#include <numbers>

namespace engine::anim {

namespace {

// The first match wins, and the cost is linear in the length of the list.
template <class List>
int FindByName(const List& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// One coordinate of the cubic from 0 to 1 through control values p1 and p2.
float Bezier(float s, float p1, float p2) {
    float u = 1.0f - s;
    return 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s;
}

float BezierSlope(float s, float p1, float p2) {
    float u = 1.0f - s;
    return 3.0f * u * u * p1 + 6.0f * u * s * (p2 - p1) + 3.0f * s * s * (1.0f - p2);
}

}  // namespace

// With 90 degrees and scales 2 and 1 the matrix columns are (0, 2) and (-1, 0): the x axis is
// stretched first, then turned to point up.
Affine2 Affine2::FromTransform(float x, float y, float rotationDegrees, float scaleX, float scaleY) {
    float radians = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    return {cosine * scaleX, sine * scaleX, -sine * scaleY, cosine * scaleY, x, y};
}

float Curve::Apply(float t) const {
    switch (type) {
        case CurveType::Stepped:
            return t >= 1.0f ? 1.0f : 0.0f;
        case CurveType::Linear:
            return t;
        case CurveType::Bezier:
            break;
    }
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The control x values lie in 0..1, so x(s) rises monotonically: Newton steps, with bisection
    // keeping the bracket where the slope is flat.
    float lo = 0.0f;
    float hi = 1.0f;
    float s = t;
    // Twelve rounds bound the work; the last s is used even if its error is still above 1e-6.
    for (int i = 0; i < 12; ++i) {
        float error = Bezier(s, cx1, cx2) - t;
        if (std::fabs(error) < 1e-6f) break;
        if (error > 0.0f) {
            hi = s;
        } else {
            lo = s;
        }
        float slope = BezierSlope(s, cx1, cx2);
        // On a flat slope the step would divide by almost 0, so lo - 1 is chosen to fail the
        // bracket test on the next line and force a bisection.
        float next = slope > 1e-6f ? s - error / slope : lo - 1.0f;
        s = (next > lo && next < hi) ? next : 0.5f * (lo + hi);
    }
    return Bezier(s, cy1, cy2);
}

int SlotData::FindAttachment(std::string_view attachmentName) const {
    return FindByName(attachments, attachmentName);
}

int AnimatorData::FindState(std::string_view stateName) const {
    return FindByName(states, stateName);
}

int ArmatureData::FindBone(std::string_view boneName) const {
    return FindByName(bones, boneName);
}

int ArmatureData::FindSlot(std::string_view slotName) const {
    return FindByName(slots, slotName);
}

int ArmatureData::FindAnimation(std::string_view animationName) const {
    return FindByName(animations, animationName);
}

// The pointer leads into `animations`, so it holds only while the data lives and that list is
// unchanged.
const AnimationData* ArmatureData::GetAnimation(std::string_view animationName) const {
    int index = FindAnimation(animationName);
    return index < 0 ? nullptr : &animations[static_cast<std::size_t>(index)];
}

// Built on the first call and shared by later ones. The slot keeps its default bone index of 0,
// which is the root added just before it.
std::shared_ptr<const ArmatureData> PlaceholderArmature() {
    static const std::shared_ptr<const ArmatureData> placeholder = [] {
        auto data = std::make_shared<ArmatureData>();
        data->name = "placeholder";
        data->bones.push_back(BoneData{.name = "root"});
        SlotData slot;
        slot.name = "placeholder";
        slot.attachment = 0;
        slot.color = {1.0f, 0.0f, 1.0f, 1.0f};
        AttachmentData box;
        box.name = "placeholder";
        box.width = 1.0f;
        box.height = 1.0f;
        box.corners[0] = {-0.5f, -0.5f};
        box.corners[1] = {0.5f, -0.5f};
        box.corners[2] = {0.5f, 0.5f};
        box.corners[3] = {-0.5f, 0.5f};
        slot.attachments.push_back(box);
        data->slots.push_back(std::move(slot));
        return std::shared_ptr<const ArmatureData>(std::move(data));
    }();
    return placeholder;
}

}  // namespace engine::anim
