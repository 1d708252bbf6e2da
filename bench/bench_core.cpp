#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"

namespace {

class Idle : public engine::Component {
protected:
    void Update() override {}
    void LateUpdate() override {}
};

// One headless frame with N active components that do nothing.
void BM_FrameWithIdleComponents(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime::Reset();
    for (int i = 0; i < state.range(0); ++i)
        engine::GameObject::Create("idle")->AddComponent<Idle>();
    engine::Runtime::Step(1.0f / 60.0f);  // Start runs once, outside the measured frames
    for (auto _ : state)
        engine::Runtime::Step(1.0f / 60.0f);
    engine::Runtime::Reset();
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

engine::Routine OneFrame() {
    co_await engine::NextFrame();
}

// Starting N routines that wait one frame, and the frame that finishes them.
void BM_StartAndFinishRoutines(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime::Reset();
    auto* host = engine::GameObject::Create("host")->AddComponent<Idle>();
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            host->StartCoroutine(OneFrame());
        engine::Runtime::Step(1.0f / 60.0f);
    }
    engine::Runtime::Reset();
}
BENCHMARK(BM_StartAndFinishRoutines)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
