/*
 * Checks the JSON, record and armature readers by properties that must hold for whatever bytes
 * arrive, not by expected outputs. Each target silences the log, reads the input and returns at
 * the first property that fails, with text saying which. A refused input is an accepted result,
 * provided the refusal itself is well formed. JsonParser and RecordReader compare printed text
 * after a round trip, while ArmatureReader drives playback through time.
 */
#include "tests/fuzz/FuzzTargets.h"

#include <map>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureReader.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"
#include "engine/json/Record.h"
#include "engine/log/Log.h"

namespace fuzz {

namespace {

using engine::json::ParseOptions;
using engine::json::Value;

void Quiet() {
    // The static initialiser runs once per process, so later calls cost almost nothing however
    // many inputs are tried.
    static const bool once = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)once;
}

// Touches every string and key so that decoding runs over whatever the parser accepted.
std::size_t DecodeAll(const Value& v) {
    // The sum gives the decoded strings a use; JsonParser ignores it. Recursion goes one call
    // deeper for each level of the tree.
    std::size_t total = v.DecodedString().size();
    for (const auto& m : v.Members())
        total += engine::json::Unescape(m.key).size() + DecodeAll(m.value);
    for (const auto& e : v.Elements())
        total += DecodeAll(e);
    return total;
}

// Used by Sample both as a single field and as a vector element, so nested records are covered in
// both places.
struct Inner {
    int key = 0;
    std::string text;
    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("text", text);
    }
};

// Mixes narrow and wide integers, a float, nested vectors, a map and records, so one input can
// reach many conversions of the record reader.
struct Sample {
    std::string nickname;
    bool isMusicOn = false;
    int xp = 0;
    long long big = 0;
    unsigned char small = 0;
    float volume = 0.0f;
    std::vector<int> deck;
    std::vector<std::string> names;
    std::vector<std::vector<float>> grid;
    std::map<std::string, int> table;
    Inner inner;
    std::vector<Inner> inners;
    template <class V>
    void Fields(V& v) {
        v("nickname", nickname);
        v("isMusicOn", isMusicOn);
        v("xp", xp);
        v("big", big);
        v("small", small);
        v("volume", volume);
        v("deck", deck);
        v("names", names);
        v("grid", grid);
        v("table", table);
        v("inner", inner);
        v("inners", inners);
    }
};

}  // namespace

std::string JsonParser(const std::uint8_t* data, std::size_t size) {
    Quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Each input is parsed twice, and a refusal in one mode moves on to the next instead of ending
    // the target.
    for (bool strict : {false, true}) {
        ParseOptions options;
        options.strict = strict;
        options.maxDepth = 64;
        options.maxBytes = 1u << 20;
        auto parsed = engine::json::Parse(text, options);
        if (!parsed) {
            if (!parsed.value.IsNull()) return "a failed parse left a value";
            continue;
        }
        DecodeAll(parsed.value);
        const std::string printed = parsed.value.Print();
        ParseOptions again = options;
        // Printing can make text longer than the input was, so the cap of 1048576 bytes is not
        // carried over to the second parse.
        again.maxBytes = 0;
        auto reparsed = engine::json::Parse(printed, again);
        if (!reparsed) return "printed text does not parse: " + reparsed.error;
        if (reparsed.value.Print() != printed) return "printing is not stable";
    }

    // From here on the input is plain text instead of JSON, so these checks also run when both
    // parses refused it.
    const std::string escaped = engine::json::Escape(text);
    if (engine::json::Unescape(escaped) != text) return "unescape does not undo escape";
    Value doc = Value::Object();
    // The same bytes serve as key and as value, because the two are read back by different routes:
    // Unescape for the key, DecodedString for the value.
    doc.Set(text, Value::String(text));
    ParseOptions strict;
    strict.strict = true;
    auto back = engine::json::Parse(doc.Print(), strict);
    if (!back || back.value.Size() != 1) return "a code-set string does not print as strict JSON";
    if (back.value.Members()[0].value.DecodedString() != text) return "a code-set string does not read back";
    if (engine::json::Unescape(back.value.Members()[0].key) != text)
        return "a code-set key does not read back";
    return {};
}

std::string RecordReader(const std::uint8_t* data, std::size_t size) {
    Quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Sample record;
    if (!engine::json::ReadRecord(text, record)) return {};
    const std::string written = engine::json::WriteRecord(record);
    Sample again = record;  // a non-finite float is written as null, which keeps the current value
    auto status = engine::json::ReadRecord(written, again);
    if (!status) return "a written record does not parse: " + status.error;
    if (status.skippedFields != 0) return "a written record has fields that do not read back";
    // Comparing the texts needs no equality on Sample, and a non-finite float does not upset it,
    // since both sides write null.
    if (engine::json::WriteRecord(again) != written) return "a record changed through write and read";
    return {};
}

std::string ArmatureReader(const std::uint8_t* data, std::size_t size) {
    Quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = engine::anim::ReadArmature(text, "fuzz.json");
    if (!read.Ok()) {
        // A result of 0 from rfind with start position 0 means the message begins with this
        // prefix, which carries the name passed to ReadArmature.
        if (read.error.rfind("armature fuzz.json: ", 0) != 0) return "an error that does not name the file";
        return {};
    }
    const engine::anim::ArmatureData& data_ = *read.armature;
    for (const engine::anim::AnimationData& animation : data_.animations) {
        // A new armature for each animation keeps playback state and the Complete count from
        // carrying over.
        engine::anim::Armature armature(read.armature);
        int completes = 0;
        armature.Events().Add([&completes](const engine::anim::AnimationEvent& e) {
            if (e.type == engine::anim::AnimationEventType::Complete) ++completes;
        });
        if (!armature.Play(animation.name, 2, 0.1f)) return "a read animation does not play";
        // The steps go from no time at all, through one frame at 60 per second, to a billion,
        // which must jump past the end of the play in a single update.
        for (float step : {0.0f, 1.0f / 60.0f, 0.37f, 3.0f, 1e9f}) {
            armature.Update(step);
            if (armature.DrawList().size() > data_.slots.size()) return "more quads than slots";
        }
        if (completes > 1) return "a play of two passes completed more than once";
        // Nothing is compared after this; posing from the middle of the animation only has to
        // return.
        armature.PlayFromProgress(animation.name, 0.5f, 1);
        armature.Pose();
    }
    engine::anim::Armature armature(read.armature);
    engine::anim::Animator animator(armature, data_.animator);
    for (const engine::anim::AnimatorTransitionData& transition : data_.animator.transitions) {
        // Triggers fire in the order listed, whether or not the state reached by then has a use
        // for them.
        animator.SetTrigger(transition.trigger);
        armature.Update(0.5f);
    }
    return {};
}

}  // namespace fuzz
