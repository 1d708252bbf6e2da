#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

// Fixture for tests that drive the engine: every test starts and ends with a fresh engine (no
// objects, scenes, templates, routines, calls, timers or tweens; Time and the time scale reset),
// the random source seeded to a fixed value and the log silent on stderr.
class EngineTest : public ::testing::Test {
protected:
    static constexpr std::uint64_t kSeed = 20240601;
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    static void ResetEngine() {
        engine::Runtime::Reset();
        engine::Random::Seed(kSeed);
        engine::Log::SetEcho(false);
    }

    // Runs `frames` frames of `dt` seconds of real time each.
    static void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i)
            engine::Runtime::Step(dt);
    }
};
