#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ArmatureData.h"
#include "engine/core/Event.h"

namespace engine::anim {

enum class AnimationEventType : std::uint8_t {
    Start,         // the first advance after Play
    Frame,         // a named key of the animation's "events"
    LoopComplete,  // a pass ended and another begins
    Complete,      // the last pass of a finite play count ended; the last pose holds
};

// Valid for the length of the call that raises it.
struct AnimationEvent {
    AnimationEventType type = AnimationEventType::Start;
    std::string_view animation;
    std::string_view name;  // the frame event's name; empty for the others
};

// One image of the posed armature: a quad in the armature's space (or the root matrix's).
struct DrawQuad {
    int slot = 0;
    const AttachmentData* attachment = nullptr;  // image path, region and size
    Vector2 corners[4];  // the image's lower-left, lower-right, upper-right, upper-left
    Color color;
};

// An instance of an armature playing one animation at a time.
//
// Advance moves the play head and raises the events it crosses; Pose computes the bones' world
// matrices and the draw list from the play head. Both leave the shared data untouched.
class Armature {
public:
    // Null data plays the placeholder.
    explicit Armature(std::shared_ptr<const ArmatureData> data);
    // Listeners hold on to the instance they follow.
    Armature(const Armature&) = delete;
    Armature& operator=(const Armature&) = delete;

    const ArmatureData& Data() const { return *_data; }
    bool HasAnimation(std::string_view name) const { return _data->FindAnimation(name) >= 0; }

    // Starts `name` from its beginning, `playTimes` passes (0 loops forever), mixing from the
    // current pose over `fadeIn` seconds. An unknown name logs a warning, changes nothing and
    // gives false.
    bool Play(std::string_view name, int playTimes = 0, float fadeIn = 0.0f);
    // Play, then jump to `progress` (0..1) of the first pass.
    bool PlayFromProgress(std::string_view name, float progress, int playTimes = 0);
    // Moves the play head within the current pass without raising the events skipped over.
    void SetProgress(float progress);
    float Progress() const;
    // Back to the set-up pose, with no animation.
    void Stop();

    // Scales every advance; below 0 or not a number counts as 0.
    void SetTimeScale(float scale);
    float TimeScale() const { return _timeScale; }

    const std::string& CurrentAnimation() const;
    // Seconds into the current pass.
    float CurrentTime() const { return _time; }
    int CompletedPasses() const { return _passes; }
    bool IsComplete() const { return _complete; }

    // A tint over every slot (fades, blinks), and one per slot, multiplied into the keyed colour.
    void SetColor(Color color) { _tint = color; }
    Color GetColor() const { return _tint; }
    void SetSlotColor(int slot, Color color);

    Event<const AnimationEvent&>& Events() { return _events; }

    // Advances the play head by `deltaTime` seconds (times the time scale), raising each event
    // crossed exactly once, in order, after the play head has moved. A handler may call Play.
    void Advance(float deltaTime);
    // Poses the bones at the play head and builds the draw list; `root` places the armature.
    void Pose(const Affine2& root = {});
    void Update(float deltaTime, const Affine2& root = {}) {
        Advance(deltaTime);
        Pose(root);
    }

    // Results of the last Pose.
    const std::vector<DrawQuad>& DrawList() const { return _drawList; }
    const Affine2& BoneWorld(int bone) const { return _world[static_cast<std::size_t>(bone)]; }

private:
    struct LocalBone {
        float x, y, rotation, scaleX, scaleY;
    };
    struct Pending {
        AnimationEventType type;
        int frameEvent;  // index into the animation's events, or -1
    };

    // Local bone values and slot colours at the play head, mixed with the fade's start pose.
    void _ComputeLocal();
    void _QueueFrameEvents(float from, float to, bool inclusive);
    void _Dispatch();

    std::shared_ptr<const ArmatureData> _data;
    const AnimationData* _animation = nullptr;
    float _time = 0.0f;
    float _timeScale = 1.0f;
    int _playTimes = 0;
    int _passes = 0;
    bool _started = false;
    bool _complete = false;

    float _fadeDuration = 0.0f;
    float _fadeElapsed = 0.0f;
    std::vector<LocalBone> _fadeBones;
    std::vector<Color> _fadeColors;

    Color _tint;
    std::vector<Color> _slotTints;

    std::vector<LocalBone> _local;
    std::vector<Color> _colors;
    std::vector<int> _attachments;
    const std::vector<int>* _order = nullptr;  // null: set-up order
    std::vector<Affine2> _world;
    std::vector<DrawQuad> _drawList;

    std::vector<Pending> _pending;
    Event<const AnimationEvent&> _events;
};

}  // namespace engine::anim
