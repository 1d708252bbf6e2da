/*
 * Plays keyed animations on a skeleton and turns the result into a list of coloured quads. Play
 * chooses an animation and rewinds it, Advance moves the time and raises events, and Pose samples
 * the tracks at that time and rebuilds the draw list. Advance leaves the draw list alone and Pose
 * leaves the time alone, so a frame needs Advance first and Pose after it. The working arrays are
 * sized once from the data, and the bone, slot and attachment indices in the data are used
 * unchecked, so they have to be valid.
 */
#include "engine/anim/Armature.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/log/Log.h"

namespace engine::anim {

namespace {

// More passes than this in one advance are skipped without their events: a loop of a few
// milliseconds handed a huge step would otherwise raise events without end.
constexpr int kMaxPassesPerAdvance = 1000;

// The key at or before `time` (the first key before it) and the eased fraction of the way to
// the next key (0 at or past the last key).
template <class Key>
std::size_t Segment(const std::vector<Key>& keys, float time, float& fraction) {
    // The keys must be sorted by time. With keys at 0, 1 and 3 and a time of 2, the search finds
    // the key at 3, the index is 1 and the fraction before easing is (2 - 1) / (3 - 1) = 0.5.
    fraction = 0.0f;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& key) { return t < key.time; });
    if (next == keys.begin()) return 0;
    std::size_t index = static_cast<std::size_t>(next - keys.begin()) - 1;
    if (next != keys.end()) {
        const Key& key = keys[index];
        // The divisor cannot be zero, even with two keys at one time: the next key is strictly
        // later than `time`, and this one is not.
        fraction = key.curve.Apply((time - key.time) / (next->time - key.time));
    }
    return index;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// The last stepped key at or before `time`, or null before the first.
template <class Key>
const Key* StepAt(const std::vector<Key>& keys, float time) {
    // Of several keys at the same time the last one wins, since the search passes them all.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& key) { return t < key.time; });
    return next == keys.begin() ? nullptr : &*(next - 1);
}

}  // namespace

Armature::Armature(std::shared_ptr<const ArmatureData> data)
    : _data(data ? std::move(data) : PlaceholderArmature()) {
    std::size_t bones = _data->bones.size();
    std::size_t slots = _data->slots.size();
    _local.resize(bones);
    _world.resize(bones);
    _fadeBones.resize(bones);
    _colors.resize(slots);
    _fadeColors.resize(slots);
    _slotTints.assign(slots, Color{});
    _attachments.resize(slots);
    _drawList.reserve(slots);
    // Fills the bone matrices and the draw list at once, so they can be read before the first
    // frame.
    Pose();
}

const std::string& Armature::CurrentAnimation() const {
    static const std::string none;
    return _animation != nullptr ? _animation->name : none;
}

bool Armature::Play(std::string_view name, int playTimes, float fadeIn) {
    // An unknown name returns before anything is changed, so the current animation plays on.
    const AnimationData* animation = _data->GetAnimation(name);
    if (animation == nullptr) {
        Log::Warning("armature " + _data->file + ": no animation \"" + std::string(name) + "\"");
        return false;
    }
    // The pose showing now is the start of the fade, so it is computed before the animation and
    // the time change below. An unfinished fade is part of that pose, which keeps a second Play in
    // mid-fade from jumping.
    if (std::isfinite(fadeIn) && fadeIn > 0.0f) {
        _ComputeLocal();
        _fadeBones = _local;
        _fadeColors = _colors;
        _fadeDuration = fadeIn;
    } else {
        _fadeDuration = 0.0f;
    }
    _fadeElapsed = 0.0f;
    _animation = animation;
    // Zero plays without end, and negative counts are taken as zero.
    _playTimes = std::max(0, playTimes);
    _time = 0.0f;
    _passes = 0;
    // Play raises nothing itself; the next Advance sees this and sends Start.
    _started = false;
    _complete = false;
    return true;
}

bool Armature::PlayFromProgress(std::string_view name, float progress, int playTimes) {
    if (!Play(name, playTimes)) return false;
    // Has to follow Play, which sets the time back to zero.
    SetProgress(progress);
    return true;
}

void Armature::SetProgress(float progress) {
    if (_animation == nullptr) return;
    if (!std::isfinite(progress)) progress = 0.0f;
    progress = std::clamp(progress, 0.0f, 1.0f);
    // A jump in time raises none of the frame events it passes over.
    _time = progress * _animation->duration;
    if (_complete && progress < 1.0f) {
        // Resume the last pass from there.
        _complete = false;
        // After 3 of 3 plays the count goes back to 2, so reaching the end again completes the
        // animation a second time.
        _passes = std::max(0, _playTimes - 1);
    }
}

float Armature::Progress() const {
    if (_animation == nullptr) return 0.0f;
    // Without a length there is nothing to divide by: progress is 0 until the animation completes
    // and 1 from then on. An endless one never completes and stays at 0.
    if (_animation->duration <= 0.0f) return _complete ? 1.0f : 0.0f;
    return _time / _animation->duration;
}

void Armature::Stop() {
    _animation = nullptr;
    _time = 0.0f;
    _passes = 0;
    _started = false;
    _complete = false;
    _fadeDuration = 0.0f;
}

void Armature::SetTimeScale(float scale) {
    // Negative and non-finite scales become zero, which freezes playback; Advance relies on time
    // never running backwards.
    _timeScale = (std::isfinite(scale) && scale > 0.0f) ? scale : 0.0f;
}

void Armature::SetSlotColor(int slot, Color color) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= _slotTints.size()) return;
    // Kept apart from the animated colours and multiplied in by Pose, so it survives a change of
    // animation.
    _slotTints[static_cast<std::size_t>(slot)] = color;
}

void Armature::_QueueFrameEvents(float from, float to, bool inclusive) {
    int index = 0;
    for (const EventKey& key : _animation->events) {
        if (key.time >= from && (key.time < to || (inclusive && key.time <= to)))
            _pending.push_back({AnimationEventType::Frame, index});
        ++index;
    }
}

void Armature::Advance(float deltaTime) {
    if (_animation == nullptr) return;
    // A negative or non-finite step counts as zero, which still lets a Start go out.
    float step = (std::isfinite(deltaTime) && deltaTime > 0.0f) ? deltaTime * _timeScale : 0.0f;
    // The fade runs on the scaled step, so a slower time scale also slows the fade. Zeroing the
    // duration ends it.
    if (_fadeDuration > 0.0f) {
        _fadeElapsed += step;
        if (_fadeElapsed >= _fadeDuration) _fadeDuration = 0.0f;
    }
    bool first = !_started;
    if (first) {
        _started = true;
        _pending.push_back({AnimationEventType::Start, -1});
    }
    float duration = _animation->duration;
    if (_complete) {
        // Nothing moves; only a Start still owed goes out.
    } else if (duration <= 0.0f) {
        // An animation without length fires its events at time 0 once. With a play count it
        // completes in the same call; an endless one holds its single frame and raises no
        // LoopComplete.
        if (first) {
            _QueueFrameEvents(0.0f, 0.0f, true);
            if (_playTimes > 0) {
                _passes = _playTimes;
                _complete = true;
                _pending.push_back({AnimationEventType::Complete, -1});
            }
        }
    } else {
        // Each pass covers [0, duration]: an event at t fires when the head moves from at or
        // before t to past it, or onto the end of the pass at t.
        float remaining = step;
        for (int pass = 0;; ++pass) {
            // With a duration of 1, a time of 0.75 and a step of 0.5, the end is 1.25: the events
            // from 0.75 to 1 are queued, 0.25 remains, the pass is counted, and the next turn
            // stops at 0.25.
            float end = _time + remaining;
            if (end < duration) {
                _QueueFrameEvents(_time, end, false);
                _time = end;
                break;
            }
            _QueueFrameEvents(_time, duration, true);
            remaining -= duration - _time;
            // An endless animation stops counting at the largest int instead of overflowing.
            if (_passes < std::numeric_limits<int>::max()) ++_passes;
            if (_playTimes > 0 && _passes >= _playTimes) {
                // The time stays at the end, so the last pose holds, and the rest of the step is
                // dropped.
                _time = duration;
                _complete = true;
                _pending.push_back({AnimationEventType::Complete, -1});
                break;
            }
            _pending.push_back({AnimationEventType::LoopComplete, -1});
            _time = 0.0f;
            if (pass + 1 >= kMaxPassesPerAdvance) {
                double whole = std::floor(static_cast<double>(remaining) / duration);
                // Leaves the last pass to be played, so that Complete is still raised. With 5000
                // plays, 1000 done and 10000 durations remaining, 3999 are skipped, the count
                // becomes 4999 and the time is clamped to the end; the next Advance then completes
                // it.
                if (_playTimes > 0) whole = std::min(whole, static_cast<double>(_playTimes - _passes - 1));
                whole = std::max(0.0, whole);
                double rest = static_cast<double>(remaining) - whole * duration;
                _passes =
                    static_cast<int>(std::min<double>(std::numeric_limits<int>::max(), _passes + whole));
                _time = static_cast<float>(std::clamp(rest, 0.0, static_cast<double>(duration)));
                break;
            }
        }
    }
    // Events go out only after time, passes and completion are settled, so handlers see the state
    // at the end of the step.
    _Dispatch();
}

void Armature::_Dispatch() {
    if (_pending.empty()) return;
    // Handlers may Play (or even Advance) again; what they queue goes to a fresh list.
    const AnimationData* animation = _animation;
    std::vector<Pending> batch;
    batch.swap(_pending);
    // The rest of the batch goes out under the old animation's name even after a handler calls
    // Play or Stop, which is why that animation was saved above.
    for (const Pending& pending : batch) {
        AnimationEvent event;
        event.type = pending.type;
        event.animation = animation->name;
        if (pending.frameEvent >= 0)
            event.name = animation->events[static_cast<std::size_t>(pending.frameEvent)].name;
        _events.Raise(event);
    }
    if (_pending.empty()) {
        batch.clear();
        _pending.swap(batch);  // keeps the capacity for the next frame
    }
}

// Starts from the skeleton's own values on each call, so nothing builds up between frames.
// Rotation and translation keys are added to those values and scale keys multiply them: a bone at
// 10 degrees, halfway between keys of 0 and 40, ends at 30. Colour and attachment keys replace the
// slot's own.
void Armature::_ComputeLocal() {
    const ArmatureData& data = *_data;
    for (std::size_t i = 0; i < data.bones.size(); ++i) {
        const BoneData& bone = data.bones[i];
        _local[i] = {bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY};
    }
    for (std::size_t i = 0; i < data.slots.size(); ++i) {
        _colors[i] = data.slots[i].color;
        _attachments[i] = data.slots[i].attachment;
    }
    // Null stands for the order of the slots in the data, used until the first draw order key is
    // reached.
    _order = nullptr;
    if (_animation != nullptr) {
        float t = _time;
        float f = 0.0f;
        for (const BoneTimeline& timeline : _animation->bones) {
            LocalBone& local = _local[static_cast<std::size_t>(timeline.bone)];
            if (!timeline.rotate.empty()) {
                std::size_t k = Segment(timeline.rotate, t, f);
                float next =
                    k + 1 < timeline.rotate.size() ? timeline.rotate[k + 1].value : timeline.rotate[k].value;
                local.rotation += Lerp(timeline.rotate[k].value, next, f);
            }
            if (!timeline.translate.empty()) {
                std::size_t k = Segment(timeline.translate, t, f);
                const PairKey& a = timeline.translate[k];
                const PairKey& b = k + 1 < timeline.translate.size() ? timeline.translate[k + 1] : a;
                local.x += Lerp(a.x, b.x, f);
                local.y += Lerp(a.y, b.y, f);
            }
            if (!timeline.scale.empty()) {
                std::size_t k = Segment(timeline.scale, t, f);
                const PairKey& a = timeline.scale[k];
                const PairKey& b = k + 1 < timeline.scale.size() ? timeline.scale[k + 1] : a;
                local.scaleX *= Lerp(a.x, b.x, f);
                local.scaleY *= Lerp(a.y, b.y, f);
            }
        }
        for (const SlotTimeline& timeline : _animation->slots) {
            std::size_t slot = static_cast<std::size_t>(timeline.slot);
            if (const AttachmentKey* key = StepAt(timeline.attachment, t))
                _attachments[slot] = key->attachment;
            if (!timeline.color.empty()) {
                std::size_t k = Segment(timeline.color, t, f);
                const ColorKey& a = timeline.color[k];
                const ColorKey& b = k + 1 < timeline.color.size() ? timeline.color[k + 1] : a;
                _colors[slot] = Lerp(a.color, b.color, f);
            }
        }
        if (const DrawOrderKey* key = StepAt(_animation->drawOrder, t)) _order = &key->order;
    }
    // Only bones and colours are mixed; attachments and draw order switch at once. Straight after
    // Play the mix is 0, which shows exactly the stored pose.
    if (_fadeDuration > 0.0f) {
        float mix = _fadeElapsed / _fadeDuration;
        for (std::size_t i = 0; i < _local.size(); ++i) {
            const LocalBone& from = _fadeBones[i];
            LocalBone& to = _local[i];
            to.x = Lerp(from.x, to.x, mix);
            to.y = Lerp(from.y, to.y, mix);
            // The short way round, so that 350 degrees fades to 10 through 0.
            to.rotation = from.rotation + std::remainder(to.rotation - from.rotation, 360.0f) * mix;
            to.scaleX = Lerp(from.scaleX, to.scaleX, mix);
            to.scaleY = Lerp(from.scaleY, to.scaleY, mix);
        }
        for (std::size_t i = 0; i < _colors.size(); ++i)
            _colors[i] = Lerp(_fadeColors[i], _colors[i], mix);
    }
}

void Armature::Pose(const Affine2& root) {
    _ComputeLocal();
    const ArmatureData& data = *_data;
    for (std::size_t i = 0; i < data.bones.size(); ++i) {
        const LocalBone& l = _local[i];
        Affine2 local = Affine2::FromTransform(l.x, l.y, l.rotation, l.scaleX, l.scaleY);
        int parent = data.bones[i].parent;
        // Bones must be listed parents first. A parent listed after its child would lend it the
        // matrix of the previous call.
        _world[i] = (parent < 0 ? root : _world[static_cast<std::size_t>(parent)]) * local;
    }
    _drawList.clear();
    std::size_t count = data.slots.size();
    for (std::size_t n = 0; n < count; ++n) {
        // The order holds a slot index for each drawing position, so {2, 0, 1} draws slot 2 first;
        // it needs an entry for every slot.
        std::size_t s = _order != nullptr ? static_cast<std::size_t>((*_order)[n]) : n;
        int attachmentIndex = _attachments[s];
        if (attachmentIndex < 0) continue;
        Color color = _colors[s] * _slotTints[s] * _tint;
        // A slot faded out by its own colour, its tint or the whole armature's tint adds no quad,
        // so the list can be shorter than the slots.
        if (color.a <= 0.0f) continue;
        const SlotData& slot = data.slots[s];
        const AttachmentData& attachment = slot.attachments[static_cast<std::size_t>(attachmentIndex)];
        const Affine2& world = _world[static_cast<std::size_t>(slot.bone)];
        DrawQuad quad;
        quad.slot = static_cast<int>(s);
        // Points into the shared armature data, so a quad must not be used after that data is
        // gone.
        quad.attachment = &attachment;
        for (int k = 0; k < 4; ++k)
            quad.corners[k] = world.Apply(attachment.corners[k]);
        quad.color = color;
        _drawList.push_back(quad);
    }
}

}  // namespace engine::anim
