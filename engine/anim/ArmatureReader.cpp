/*
 * Turns armature JSON into an ArmatureData, or into one error text that names the file and the
 * faulty element. LoadArmature fetches the text and hands it to ReadArmature, which checks the
 * size, parses, and runs a Reader over the parsed tree. The Reader fills its output section by
 * section, in an order that lets names resolve against parts already built. The first rule broken
 * throws a ReadError, which ends the read and is caught in ReadArmature, so a half-filled
 * ArmatureData is dropped. Pixel lengths become world units on the way in.
 */
#include "engine/anim/ArmatureReader.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <utility>

#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace engine::anim {

namespace {

using json::Kind;
using json::Value;

struct ReadError {
    std::string text;
};

// The noreturn mark lets functions such as ReadColor and ReadCurve end in a call to Fail with no
// return after it, and code below a check can rely on the check having held.
[[noreturn]] void Fail(std::string text) {
    throw ReadError{std::move(text)};
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

// An image path must stay inside the art folder.
bool IsSafeRelativePath(std::string_view path) {
    // Rejects an empty path, one that starts with a slash and one with a backslash anywhere, so
    // the forward slash is the sole separator the loop has to split on.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is seen: for "a/" the first part is "a",
    // start becomes 2, which equals the size, and the part there is empty, so the path is refused.
    // "a//b" fails on its empty middle part in the same way.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Walks the parsed document and writes into `out`. It keeps references to the options and the
// output, so both must outlive it, and its running key count belongs to one document, so each read
// needs a new Reader.
class Reader {
public:
    Reader(const ArmatureReadOptions& options, ArmatureData& out) : _options(options), _out(out) {}

    void Read(const Value& root) {
        if (!root.IsObject()) Fail("the document is not an object");
        // The order of the reads matters. `art` and `pixelsPerUnit` come first because image paths
        // and lengths are built from them; bones precede the slots that hang on them, both precede
        // the timelines that key them, and animations precede the animator states that play them.
        _out.name = OptionalString(root, "name", "armature");
        _out.art = OptionalString(root, "art", "armature");
        if (!_out.art.empty() && !IsSafeRelativePath(_out.art))
            Fail("\"art\" " + Quoted(_out.art) + " is not a plain relative folder");
        _out.pixelsPerUnit = OptionalNumber(root, "pixelsPerUnit", 100.0f, "armature");
        if (_out.pixelsPerUnit <= 0.0f) Fail("\"pixelsPerUnit\" must be above 0");
        _ReadBones(ArrayMember(root, "bones", "armature", true));
        _ReadSlots(ArrayMember(root, "slots", "armature", false));
        _ReadAnimations(ArrayMember(root, "animations", "armature", false));
        if (const Value* animator = root.Find("animator")) _ReadAnimator(*animator);
    }

private:
    // Field readers; `where` names the element in error text.
    static const Value* Typed(const Value& object, std::string_view key, Kind kind, const char* what,
                              const std::string& where) {
        // A missing key is no error here and gives null, leaving the caller to fall back or
        // complain. A key that is present with another kind fails, so a mistyped field is not
        // quietly replaced by its default.
        const Value* value = object.Find(key);
        if (value == nullptr) return nullptr;
        if (value->GetKind() != kind)
            Fail(where + ": " + Quoted(key) + " must be " + what + ", not " +
                 json::KindName(value->GetKind()));
        return value;
    }

    static float Number(const Value& value, const std::string& where) {
        if (!value.IsNumber())
            Fail(where + " must be a number, not " + std::string(json::KindName(value.GetKind())));
        float number = value.AsFloat();
        // NaN would slip through later range tests, since a comparison such as `number < 0` is
        // false for it, so it stops here together with the infinities.
        if (!std::isfinite(number)) Fail(where + " is not a finite number");
        return number;
    }

    static float OptionalNumber(const Value& object, std::string_view key, float fallback,
                                const std::string& where) {
        const Value* value = object.Find(key);
        if (value == nullptr) return fallback;
        return Number(*value, where + ": " + Quoted(key));
    }

    static float RequiredNumber(const Value& object, std::string_view key, const std::string& where) {
        const Value* value = object.Find(key);
        if (value == nullptr) Fail(where + ": " + Quoted(key) + " is missing");
        return Number(*value, where + ": " + Quoted(key));
    }

    static int OptionalInt(const Value& object, std::string_view key, int fallback, int lowest, int highest,
                           const std::string& where) {
        // The range check runs on the float, before the cast, because converting a float that does
        // not fit an int is undefined. A value such as 2.5 differs from its floor and fails, while
        // 3 and 3.0 both pass. The fallback takes the same path, so it must lie in the range too.
        float number = OptionalNumber(object, key, static_cast<float>(fallback), where);
        if (number != std::floor(number) || number < static_cast<float>(lowest) ||
            number > static_cast<float>(highest))
            Fail(where + ": " + Quoted(key) + " must be a whole number from " + std::to_string(lowest) +
                 " to " + std::to_string(highest));
        return static_cast<int>(number);
    }

    static std::string OptionalString(const Value& object, std::string_view key, const std::string& where) {
        const Value* value = Typed(object, key, Kind::String, "a string", where);
        return value == nullptr ? std::string() : value->DecodedString();
    }

    static std::string RequiredString(const Value& object, std::string_view key, const std::string& where) {
        const Value* value = object.Find(key);
        if (value == nullptr) Fail(where + ": " + Quoted(key) + " is missing");
        std::string text = OptionalString(object, key, where);
        if (text.empty()) Fail(where + ": " + Quoted(key) + " is empty");
        return text;
    }

    static std::span<const Value> ArrayMember(const Value& object, std::string_view key,
                                              const std::string& where, bool required) {
        // An absent optional array gives an empty span, so callers loop over it without a test.
        // The span is a view into the parsed document and must not outlive it.
        const Value* value = Typed(object, key, Kind::Array, "an array", where);
        if (value == nullptr) {
            if (required) Fail(where + ": " + Quoted(key) + " is missing");
            return {};
        }
        return value->Elements();
    }

    static const Value& Element(const Value& value, const std::string& where) {
        if (!value.IsObject()) Fail(where + " must be an object");
        return value;
    }

    static Color ReadColor(const Value& value, const std::string& where) {
        if (value.IsString()) {
            std::string text = value.DecodedString();
            if (text.size() == 7 || text.size() == 9) {
                if (text[0] == '#' && std::all_of(text.begin() + 1, text.end(), [](char ch) {
                        return std::isxdigit(static_cast<unsigned char>(ch)) != 0;
                    })) {
                    // `at` is the place of a channel's first digit, so the pairs start at 1, 3, 5
                    // and 7. The test above guarantees std::stoi two hex digits to parse. For
                    // "#ff8000" the pairs 255, 128 and 0 give 1, about 0.502 and 0, with alpha 1.
                    auto channel = [&](std::size_t at) {
                        return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
                    };
                    return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
                }
            }
            Fail(where + " must be \"#rrggbb\" or \"#rrggbbaa\"");
        }
        if (!value.IsArray() || (value.Size() != 3 && value.Size() != 4))
            Fail(where + " must be [r, g, b] or [r, g, b, a] from 0 to 1, or \"#rrggbb(aa)\"");
        // Alpha starts at 1, so a three-number array is opaque; the size check above keeps i
        // within the four channels.
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::size_t i = 0; i < value.Size(); ++i) {
            channels[i] = Number(value.At(i), where);
            if (channels[i] < 0.0f || channels[i] > 1.0f) Fail(where + " has a channel outside 0..1");
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }

    static Curve ReadCurve(const Value& key, const std::string& where) {
        const Value* value = key.Find("curve");
        Curve curve;
        if (value == nullptr) return curve;
        if (value->IsString()) {
            std::string name = value->DecodedString();
            if (name == "linear") return curve;
            if (name == "stepped") {
                curve.type = CurveType::Stepped;
                return curve;
            }
        } else if (value->IsArray() && value->Size() == 4) {
            // The y values are left free, so a curve may overshoot its end values. The x values
            // are limited because the search in Curve::Apply needs x(s) to rise from 0 to 1; with
            // control points outside that range one time could match several places on the curve.
            curve.type = CurveType::Bezier;
            curve.cx1 = Number(value->At(0), where + ": \"curve\"");
            curve.cy1 = Number(value->At(1), where + ": \"curve\"");
            curve.cx2 = Number(value->At(2), where + ": \"curve\"");
            curve.cy2 = Number(value->At(3), where + ": \"curve\"");
            if (curve.cx1 < 0.0f || curve.cx1 > 1.0f || curve.cx2 < 0.0f || curve.cx2 > 1.0f)
                Fail(where + ": the bezier's control x values must lie from 0 to 1");
            return curve;
        }
        Fail(where + ": \"curve\" must be \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
    }

    void _CountKeys(std::size_t count) {
        // One budget is shared by the keys of bone and slot timelines, events, draw orders, slot
        // attachments and animator transitions, so spreading data over many timelines does not
        // raise the limit. A total equal to maxKeys still passes.
        _keys += count;
        if (_keys > _options.maxKeys) Fail("more than " + std::to_string(_options.maxKeys) + " keys in all");
    }

    // Reads the "time" of every key of a timeline, checking their order; `read` fills the rest.
    // Keys of a timeline rise in time; events (`sameTimes`) may share one.
    template <class Key, class ReadKey>
    std::vector<Key> _Keys(const Value& owner, std::string_view key, const std::string& where, ReadKey read,
                           bool sameTimes = false) {
        // Counting comes before the reserve, so an array past the limit fails before memory is set
        // aside for its keys.
        std::span<const Value> elements = ArrayMember(owner, key, where, false);
        _CountKeys(elements.size());
        std::vector<Key> keys;
        keys.reserve(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            std::string at = where + ": " + std::string(key) + " key " + std::to_string(i);
            const Value& element = Element(elements[i], at);
            Key out;
            out.time = RequiredNumber(element, "time", at);
            if (out.time < 0.0f) Fail(at + ": \"time\" is below 0");
            // An equal time passes only with `sameTimes`: 0, 0.5, 0.5 is accepted for events and
            // fails at key 2 for other timelines. The first key is compared with nothing and may
            // lie at any time from 0 on.
            if (!keys.empty() &&
                (out.time < keys.back().time || (!sameTimes && out.time == keys.back().time)))
                Fail(at + ": times must rise from key to key");
            read(element, at, out);
            keys.push_back(std::move(out));
        }
        return keys;
    }

    void _ReadBones(std::span<const Value> bones) {
        if (bones.empty()) Fail("\"bones\" is empty: an armature needs a root bone");
        // Checked before the name pass because the duplicate and parent searches below walk the
        // list again for each bone, so their cost grows with the square of the count.
        if (bones.size() > _options.maxBones)
            Fail(std::to_string(bones.size()) + " bones, more than the limit of " +
                 std::to_string(_options.maxBones));
        // Names first, so that a parent named further down is told apart from a missing one.
        std::vector<std::string> names;
        std::vector<std::string> parents;
        for (std::size_t i = 0; i < bones.size(); ++i) {
            std::string where = "bone " + std::to_string(i);
            const Value& bone = Element(bones[i], where);
            names.push_back(RequiredString(bone, "name", where));
            parents.push_back(OptionalString(bone, "parent", where));
        }
        float toUnits = 1.0f / _out.pixelsPerUnit;
        for (std::size_t i = 0; i < bones.size(); ++i) {
            const Value& element = bones[i];
            std::string where = "bone " + Quoted(names[i]);
            // _out.bones holds just the bones before this one, so a hit is a duplicate name. The
            // parent search below relies on the same fact to keep parents before children: a
            // parent it finds has a lower index than its child, and a bone naming itself is not
            // found.
            if (_out.FindBone(names[i]) >= 0) Fail("two bones are named " + Quoted(names[i]));
            BoneData bone;
            bone.name = names[i];
            if (!parents[i].empty()) {
                bone.parent = _out.FindBone(parents[i]);
                if (bone.parent < 0) _FailParent(names, parents, i);
            }
            // Lengths are scaled to world units, while angles and scale factors are taken as
            // written. At 100 pixels per unit an x of 250 becomes 2.5.
            bone.x = OptionalNumber(element, "x", 0.0f, where) * toUnits;
            bone.y = OptionalNumber(element, "y", 0.0f, where) * toUnits;
            bone.rotation = OptionalNumber(element, "rotation", 0.0f, where);
            bone.scaleX = OptionalNumber(element, "scaleX", 1.0f, where);
            bone.scaleY = OptionalNumber(element, "scaleY", 1.0f, where);
            bone.length = OptionalNumber(element, "length", 0.0f, where) * toUnits;
            _out.bones.push_back(std::move(bone));
        }
    }

    // The parent of bone `child` is not among the bones before it: a cycle, a later bone or none.
    [[noreturn]] static void _FailParent(const std::vector<std::string>& names,
                                         const std::vector<std::string>& parents, std::size_t child) {
        auto indexOf = [&](const std::string& name) {
            auto it = std::find(names.begin(), names.end(), name);
            return it == names.end() ? names.size() : static_cast<std::size_t>(it - names.begin());
        };
        std::size_t parent = indexOf(parents[child]);
        if (parent == names.size())
            Fail("bone " + Quoted(names[child]) + " names a missing parent " + Quoted(parents[child]));
        // Follow the parents up; coming back to the child is a cycle.
        std::string chain = names[child];
        std::size_t at = child;
        // The parents may run into a loop that does not include the child, as when x hangs on y
        // while y and z hang on each other. `next` then never equals `child`, so the step limit
        // ends the walk and the message about order below is used.
        for (std::size_t steps = 0; steps <= names.size(); ++steps) {
            if (parents[at].empty()) break;
            std::size_t next = indexOf(parents[at]);
            if (next == names.size()) break;
            // If a has parent c, c has parent b and b has parent a, the chain grows to "a -> c ->
            // b -> a" and is reported when it meets a again.
            chain += " -> " + names[next];
            if (next == child) Fail("bone cycle: " + chain);
            at = next;
        }
        Fail("bone " + Quoted(names[child]) + " names parent " + Quoted(parents[child]) +
             ", which is defined after it; a parent must come first");
    }

    void _ReadSlots(std::span<const Value> slots) {
        if (slots.size() > _options.maxSlots)
            Fail(std::to_string(slots.size()) + " slots, more than the limit of " +
                 std::to_string(_options.maxSlots));
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const Value& element = Element(slots[i], "slot " + std::to_string(i));
            SlotData slot;
            slot.name = RequiredString(element, "name", "slot " + std::to_string(i));
            std::string where = "slot " + Quoted(slot.name);
            if (_out.FindSlot(slot.name) >= 0) Fail("two slots are named " + Quoted(slot.name));
            std::string boneName = RequiredString(element, "bone", where);
            slot.bone = _out.FindBone(boneName);
            if (slot.bone < 0) Fail(where + " names a missing bone " + Quoted(boneName));
            if (const Value* color = element.Find("color"))
                slot.color = ReadColor(*color, where + ": \"color\"");
            std::span<const Value> attachments = ArrayMember(element, "attachments", where, false);
            _CountKeys(attachments.size());
            for (std::size_t k = 0; k < attachments.size(); ++k) {
                AttachmentData attachment = _ReadAttachment(attachments[k], where, k);
                if (slot.FindAttachment(attachment.name) >= 0)
                    Fail(where + " has two attachments named " + Quoted(attachment.name));
                slot.attachments.push_back(std::move(attachment));
            }
            // Resolved after the attachments are read, since the name must be one of this slot's
            // own. Without it the index stays -1 and the set-up pose shows nothing, even when the
            // slot has attachments.
            std::string shown = OptionalString(element, "attachment", where);
            if (!shown.empty()) {
                slot.attachment = slot.FindAttachment(shown);
                if (slot.attachment < 0) Fail(where + " shows a missing attachment " + Quoted(shown));
            }
            _out.slots.push_back(std::move(slot));
        }
    }

    AttachmentData _ReadAttachment(const Value& value, const std::string& slotWhere, std::size_t index) {
        std::string where = slotWhere + ": attachment " + std::to_string(index);
        const Value& element = Element(value, where);
        AttachmentData a;
        a.name = RequiredString(element, "name", where);
        where = slotWhere + ": attachment " + Quoted(a.name);
        a.image = OptionalString(element, "image", where);
        // The default is filled in before the check, so a name used as a file name obeys the same
        // path rules. The name "arm/left" gives "arm/left.png", and with the art folder "hero" the
        // image path is "hero/arm/left.png".
        if (a.image.empty()) a.image = a.name + ".png";
        if (!IsSafeRelativePath(a.image))
            Fail(where + ": \"image\" " + Quoted(a.image) + " is not a plain relative path");
        a.imagePath = _out.art.empty() ? a.image : _out.art + "/" + a.image;
        float toUnits = 1.0f / _out.pixelsPerUnit;
        a.x = OptionalNumber(element, "x", 0.0f, where) * toUnits;
        a.y = OptionalNumber(element, "y", 0.0f, where) * toUnits;
        a.rotation = OptionalNumber(element, "rotation", 0.0f, where);
        a.width = RequiredNumber(element, "width", where) * toUnits;
        a.height = RequiredNumber(element, "height", where) * toUnits;
        if (a.width < 0.0f || a.height < 0.0f) Fail(where + ": a negative size");
        a.pivotX = OptionalNumber(element, "pivotX", 0.5f, where);
        a.pivotY = OptionalNumber(element, "pivotY", 0.5f, where);
        if (const Value* region = Typed(element, "region", Kind::Array, "an array", where)) {
            if (region->Size() != 4) Fail(where + ": \"region\" must be [x, y, width, height]");
            int parts[4];
            for (std::size_t i = 0; i < 4; ++i) {
                float number = Number(region->At(i), where + ": \"region\"");
                if (number < 0.0f || number > 65536.0f || number != std::floor(number))
                    Fail(where + ": \"region\" must hold whole pixels from 0 to 65536");
                parts[i] = static_cast<int>(number);
            }
            a.regionX = parts[0];
            a.regionY = parts[1];
            a.regionWidth = parts[2];
            a.regionHeight = parts[3];
        }
        Affine2 local = Affine2::FromTransform(a.x, a.y, a.rotation, 1.0f, 1.0f);
        // The pivot sits at the origin of the attachment's own frame, so rotation turns the image
        // about it and x and y place it on the bone. With width 2, height 1 and pivot (0.5, 0),
        // left and right are -1 and 1, and bottom and top are 0 and 1.
        float left = -a.pivotX * a.width;
        float right = (1.0f - a.pivotX) * a.width;
        float bottom = -a.pivotY * a.height;
        float top = (1.0f - a.pivotY) * a.height;
        a.corners[0] = local.Apply({left, bottom});
        a.corners[1] = local.Apply({right, bottom});
        a.corners[2] = local.Apply({right, top});
        a.corners[3] = local.Apply({left, top});
        return a;
    }

    void _ReadAnimations(std::span<const Value> animations) {
        if (animations.size() > _options.maxAnimations)
            Fail(std::to_string(animations.size()) + " animations, more than the limit of " +
                 std::to_string(_options.maxAnimations));
        for (std::size_t i = 0; i < animations.size(); ++i) {
            const Value& element = Element(animations[i], "animation " + std::to_string(i));
            AnimationData animation;
            animation.name = RequiredString(element, "name", "animation " + std::to_string(i));
            if (_out.FindAnimation(animation.name) >= 0)
                Fail("two animations are named " + Quoted(animation.name));
            _ReadAnimation(element, animation);
            _out.animations.push_back(std::move(animation));
        }
    }

    // The bone or slot that timeline `i` of an animation keys: it must exist and be keyed once.
    // `at` receives the place to name in the timeline's later errors.
    template <class Timeline, class Find>
    static int _KeyedPart(const Value& entry, const std::string& kind, std::size_t i,
                          const std::string& where, const std::vector<Timeline>& keyed, int Timeline::*part,
                          Find find, std::string& at) {
        std::string name =
            RequiredString(entry, kind, where + ": " + kind + " timeline " + std::to_string(i));
        int index = find(name);
        if (index < 0) Fail(where + " names a missing " + kind + " " + Quoted(name));
        // `part` points at the index member of the timeline type, BoneTimeline::bone or
        // SlotTimeline::slot, which lets one function serve both. A second timeline for the same
        // part would compete with the first for its values, so it fails.
        for (const Timeline& other : keyed)
            if (other.*part == index) Fail(where + " keys " + kind + " " + Quoted(name) + " twice");
        at = where + ": " + kind + " " + Quoted(name);
        return index;
    }

    void _ReadAnimation(const Value& element, AnimationData& animation) {
        std::string where = "animation " + Quoted(animation.name);
        // Collects the time of the latest key over the whole animation. Times within one list do
        // not fall, so looking at each list's last key is enough.
        float last = 0.0f;
        auto lastOf = [&last](const auto& keys) {
            if (!keys.empty()) last = std::max(last, keys.back().time);
        };
        float toUnits = 1.0f / _out.pixelsPerUnit;

        std::span<const Value> bones = ArrayMember(element, "bones", where, false);
        for (std::size_t i = 0; i < bones.size(); ++i) {
            const Value& entry = Element(bones[i], where + ": bone timeline " + std::to_string(i));
            BoneTimeline timeline;
            std::string at;
            timeline.bone = _KeyedPart(
                entry, "bone", i, where, animation.bones, &BoneTimeline::bone,
                [this](const std::string& n) { return _out.FindBone(n); }, at);
            timeline.rotate =
                _Keys<FloatKey>(entry, "rotate", at, [](const Value& key, const std::string& w, FloatKey& k) {
                    k.value = OptionalNumber(key, "angle", 0.0f, w);
                    k.curve = ReadCurve(key, w);
                });
            timeline.translate = _Keys<PairKey>(
                entry, "translate", at, [toUnits](const Value& key, const std::string& w, PairKey& k) {
                    k.x = OptionalNumber(key, "x", 0.0f, w) * toUnits;
                    k.y = OptionalNumber(key, "y", 0.0f, w) * toUnits;
                    k.curve = ReadCurve(key, w);
                });
            timeline.scale =
                _Keys<PairKey>(entry, "scale", at, [](const Value& key, const std::string& w, PairKey& k) {
                    // Scale multiplies the set-up scale, so its neutral default is 1, where the
                    // angle and offsets above use 0.
                    k.x = OptionalNumber(key, "x", 1.0f, w);
                    k.y = OptionalNumber(key, "y", 1.0f, w);
                    k.curve = ReadCurve(key, w);
                });
            lastOf(timeline.rotate);
            lastOf(timeline.translate);
            lastOf(timeline.scale);
            animation.bones.push_back(std::move(timeline));
        }

        std::span<const Value> slots = ArrayMember(element, "slots", where, false);
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const Value& entry = Element(slots[i], where + ": slot timeline " + std::to_string(i));
            SlotTimeline timeline;
            std::string at;
            timeline.slot = _KeyedPart(
                entry, "slot", i, where, animation.slots, &SlotTimeline::slot,
                [this](const std::string& n) { return _out.FindSlot(n); }, at);
            // This reference stays valid while the lambda uses it, because _out.slots is complete
            // before the animations are read and does not grow again.
            const SlotData& slot = _out.slots[static_cast<std::size_t>(timeline.slot)];
            timeline.attachment = _Keys<AttachmentKey>(
                entry, "attachment", at, [&slot](const Value& key, const std::string& w, AttachmentKey& k) {
                    const Value& name = key.Get("name");
                    if (name.IsNull()) return;  // hides the slot
                    if (!name.IsString()) Fail(w + ": \"name\" must be a string or null");
                    // The name is looked up among the keyed slot's own attachments, so equal names
                    // in two slots are separate attachments.
                    k.attachment = slot.FindAttachment(name.DecodedString());
                    if (k.attachment < 0)
                        Fail(w + " shows a missing attachment " + Quoted(name.DecodedString()));
                });
            timeline.color =
                _Keys<ColorKey>(entry, "color", at, [](const Value& key, const std::string& w, ColorKey& k) {
                    const Value* color = key.Find("color");
                    // A keyed colour replaces the set-up colour instead of modifying it, so there
                    // is no neutral default and the field is required.
                    if (color == nullptr) Fail(w + ": \"color\" is missing");
                    k.color = ReadColor(*color, w + ": \"color\"");
                    k.curve = ReadCurve(key, w);
                });
            lastOf(timeline.attachment);
            lastOf(timeline.color);
            animation.slots.push_back(std::move(timeline));
        }

        animation.events = _Keys<EventKey>(
            element, "events", where,
            [](const Value& key, const std::string& w, EventKey& k) {
                k.name = RequiredString(key, "name", w);
            },
            true);
        lastOf(animation.events);
        animation.drawOrder = _Keys<DrawOrderKey>(
            element, "drawOrder", where, [this](const Value& key, const std::string& w, DrawOrderKey& k) {
                std::span<const Value> order = ArrayMember(key, "order", w, true);
                // Equal length, no missing name and no repeat together make the list a permutation
                // of the slots. With slots a, b, c the order ["c", "a", "b"] is stored as 2, 0, 1.
                // A partial list fails.
                if (order.size() != _out.slots.size()) Fail(w + ": \"order\" must name every slot once");
                std::vector<bool> seen(_out.slots.size(), false);
                for (const Value& name : order) {
                    int slot = name.IsString() ? _out.FindSlot(name.DecodedString()) : -1;
                    if (slot < 0)
                        Fail(w + ": \"order\" names a missing slot " + Quoted(name.DecodedString()));
                    if (seen[static_cast<std::size_t>(slot)]) Fail(w + ": \"order\" names a slot twice");
                    seen[static_cast<std::size_t>(slot)] = true;
                    k.order.push_back(slot);
                }
            });
        lastOf(animation.drawOrder);

        // With lists ending at 0.5 and 0.8 the default duration is 0.8. A given 1.0 keeps 0.2 s
        // after the last key, and 0.7 fails because that key would lie past the end. Since `last`
        // is at least 0, a negative duration fails too; with no keys and no duration the result is
        // 0.
        animation.duration = OptionalNumber(element, "duration", last, where);
        if (animation.duration < last)
            Fail(where + ": \"duration\" is shorter than its last key at " + std::to_string(last) + " s");
    }

    void _ReadAnimator(const Value& value) {
        std::string where = "animator";
        if (!value.IsObject()) Fail("\"animator\" must be an object");
        AnimatorData& animator = _out.animator;
        std::span<const Value> states = ArrayMember(value, "states", where, true);
        // The states are all read before `initial` and the transitions, so those may name a state
        // from any place in the list.
        for (std::size_t i = 0; i < states.size(); ++i) {
            std::string at = "animator state " + std::to_string(i);
            const Value& element = Element(states[i], at);
            AnimatorStateData state;
            state.name = RequiredString(element, "name", at);
            at = "animator state " + Quoted(state.name);
            if (animator.FindState(state.name) >= 0)
                Fail("two animator states are named " + Quoted(state.name));
            state.animation = OptionalString(element, "animation", at);
            if (!state.animation.empty() && _out.FindAnimation(state.animation) < 0)
                Fail(at + " plays a missing animation " + Quoted(state.animation));
            state.playTimes = OptionalInt(element, "playTimes", 0, 0, 1000000, at);
            state.fadeIn = OptionalNumber(element, "fadeIn", 0.0f, at);
            if (state.fadeIn < 0.0f) Fail(at + ": \"fadeIn\" is below 0");
            animator.states.push_back(std::move(state));
        }
        // An empty `initial` stands for the first state, so there must be one.
        if (animator.states.empty()) Fail("\"animator\" has no states");
        animator.initial = OptionalString(value, "initial", where);
        if (!animator.initial.empty() && animator.FindState(animator.initial) < 0)
            Fail("the animator starts in a missing state " + Quoted(animator.initial));
        std::span<const Value> transitions = ArrayMember(value, "transitions", where, false);
        _CountKeys(transitions.size());
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            std::string at = "animator transition " + std::to_string(i);
            const Value& element = Element(transitions[i], at);
            AnimatorTransitionData transition;
            transition.from = OptionalString(element, "from", at);
            transition.to = RequiredString(element, "to", at);
            transition.trigger = OptionalString(element, "trigger", at);
            if (!transition.from.empty() && animator.FindState(transition.from) < 0)
                Fail(at + " leaves a missing state " + Quoted(transition.from));
            if (animator.FindState(transition.to) < 0)
                Fail(at + " enters a missing state " + Quoted(transition.to));
            // A transition without a trigger waits for its state's animation to complete; with no
            // state named either, there is no such animation to wait for.
            if (transition.from.empty() && transition.trigger.empty())
                Fail(at + " from any state needs a \"trigger\"");
            animator.transitions.push_back(std::move(transition));
        }
    }

    const ArmatureReadOptions& _options;
    ArmatureData& _out;
    std::size_t _keys = 0;
};

}  // namespace

ArmatureReadResult ReadArmature(std::string_view text, std::string_view file,
                                const ArmatureReadOptions& options) {
    // Failure is reported through `error`, with `armature` left unset. The file name goes in front
    // of the message at each of the failing exits.
    ArmatureReadResult result;
    std::string prefix = "armature " + std::string(file) + ": ";
    if (text.size() > options.maxBytes) {
        result.error = prefix + std::to_string(text.size()) + " bytes, more than the limit of " +
                       std::to_string(options.maxBytes);
        return result;
    }
    json::ParseOptions parseOptions;
    parseOptions.maxBytes = options.maxBytes;
    parseOptions.maxDepth = options.maxDepth;
    json::ParseResult parsed = json::Parse(text, parseOptions);
    if (!parsed) {
        result.error = prefix + parsed.error + " at byte " + std::to_string(parsed.offset);
        return result;
    }
    auto data = std::make_shared<ArmatureData>();
    data->file = std::string(file);
    // ReadError alone is caught, so anything else thrown, such as a failed allocation, passes on
    // to the caller. `parsed` lives to the end of the function, which keeps the pointers and spans
    // the Reader takes from it valid.
    try {
        Reader(options, *data).Read(parsed.value);
    } catch (const ReadError& e) {
        result.error = prefix + e.text;
        return result;
    }
    result.armature = std::move(data);
    return result;
}

// Logs what went wrong instead of returning the text. On failure the result is null, which
// Armature accepts by playing the placeholder.
std::shared_ptr<const ArmatureData> LoadArmature(std::string_view relativePath,
                                                 const ArmatureReadOptions& options) {
    std::optional<std::string> text = Storage::ReadAssetText(relativePath);
    if (!text) {
        Log::Error("armature " + std::string(relativePath) + ": missing or unreadable");
        return nullptr;
    }
    ArmatureReadResult result = ReadArmature(*text, relativePath, options);
    if (!result.Ok()) Log::Error(result.error);
    return result.armature;
}

}  // namespace engine::anim
