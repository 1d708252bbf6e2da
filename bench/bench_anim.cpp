#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureReader.h"
#include "engine/log/Log.h"

namespace {

// A unit-sized armature: 30 bones in chains of three, 40 slots (some bones carry two), and a
// looping animation that keys every bone's rotation and position (bezier eased) and every slot's
// colour, with a frame event. Argument 1 eases the rotations on bezier curves, 0 keeps them linear.
std::string UnitArmature(bool eased) {
    const std::string curve = eased ? R"(, "curve": [0.42, 0, 0.58, 1])" : "";
    std::string text = R"({"name": "Bench", "bones": [{"name": "b0"})";
    for (int i = 1; i < 30; ++i) {
        int parent = (i % 3 == 1) ? 0 : i - 1;
        text += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(parent) +
                R"(", "x": 12, "y": 3, "rotation": )" + std::to_string(i * 7) + "}";
    }
    text += R"(], "slots": [)";
    for (int i = 0; i < 40; ++i) {
        if (i > 0) text += ", ";
        text +=
            R"({"name": "s)" + std::to_string(i) + R"(", "bone": "b)" + std::to_string(i % 30) +
            R"(", "attachment": "a", "attachments": [{"name": "a", "width": 20, "height": 8, "pivotX": 0}]})";
    }
    text +=
        R"(], "animations": [{"name": "Run", "duration": 0.8, "events": [{"time": 0.4, "name": "Step"}], "bones": [)";
    for (int i = 0; i < 30; ++i) {
        if (i > 0) text += ", ";
        text +=
            R"({"bone": "b)" + std::to_string(i) + R"(", "rotate": [{"time": 0, "angle": 0)" + curve +
            R"(}, {"time": 0.4, "angle": 20)" + curve +
            R"(}, {"time": 0.8, "angle": 0}], "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.4, "x": 2, "y": 1},)"
            R"( {"time": 0.8, "x": 0, "y": 0}]})";
    }
    text += R"(], "slots": [)";
    for (int i = 0; i < 40; ++i) {
        if (i > 0) text += ", ";
        text +=
            R"({"slot": "s)" + std::to_string(i) +
            R"(", "color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.8, "color": [1, 0.8, 0.8, 1]}]})";
    }
    text += "]}]}";
    return text;
}

// One frame of one unit: advance the play head (events included) and pose bones and draw list.
void BM_ArmatureAdvanceAndPose(benchmark::State& state) {
    engine::Log::SetEcho(false);
    auto read = engine::anim::ReadArmature(UnitArmature(state.range(0) != 0), "bench");
    if (!read.Ok()) {
        state.SkipWithError(read.error.c_str());
        return;
    }
    engine::anim::Armature armature(read.armature);
    int steps = 0;
    armature.Events().Add([&steps](const engine::anim::AnimationEvent&) { ++steps; });
    armature.Play("Run");
    engine::anim::Affine2 root = engine::anim::Affine2::FromTransform(3.0f, 1.0f, 0.0f, -1.0f, 1.0f);
    for (auto _ : state) {
        armature.Update(1.0f / 60.0f, root);
        benchmark::DoNotOptimize(armature.DrawList().data());
    }
    state.counters["quads"] = static_cast<double>(armature.DrawList().size());
    benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_ArmatureAdvanceAndPose)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
