/*
 * Simulates short-lived particles on the CPU and emits one quad for each visible one. Each step
 * ages and moves the live particles, removes the expired ones, then spawns new ones from bursts
 * and from the rate. Two flags carry the state: _emitting says whether new particles come, and
 * _playing stays set after that until the last particle is gone. The cycle clock advances only
 * while emitting.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
std::uint32_t gNextSeed = 1;
}  // namespace

void ParticleSystem::Awake() {
    // Successive systems get successive seeds, so equal settings still give different sprays. A
    // seed set before Awake runs is overwritten here.
    _random.seed(gNextSeed++);
}

void ParticleSystem::Start() {
    if (playOnAwake && !_playing) Play();
}

void ParticleSystem::Play() {
    // The clock restarts only from a full stop; after a Stop with particles still alive, emission
    // resumes where the cycle was.
    if (!_playing) {
        _cycleTime = 0.0f;
        _emitDebt = 0.0f;
    }
    _playing = true;
    _emitting = true;
}

void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    if (clear) Clear();
    // With particles left, Simulate clears _playing once the last one expires.
    if (_particles.empty()) _playing = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

float ParticleSystem::_Uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(_random);
}

void ParticleSystem::_Spawn() {
    // A particle over the limit is dropped, not postponed.
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    Particle p;
    // 90 degrees is straight up and spreadAngle is the full width of the fan: 25 gives angles from
    // 77.5 to 102.5 degrees.
    const float angle = (90.0f + _Uniform(-0.5f, 0.5f) * spreadAngle) * kDegToRad;
    Vector2 dir{std::cos(angle), std::sin(angle)};
    if (simulationSpace == SimulationSpace::World) {
        // The object's local up axis in world space, and its origin as the start.
        const Matrix2D m = GetTransform().LocalToWorld();
        const Vector2 world{m.a * dir.x + m.c * dir.y, m.b * dir.x + m.d * dir.y};
        const float len = world.Magnitude();
        // Normalised so that the object's scale does not change the speed; a scale that collapses
        // the direction to zero falls back to straight up.
        dir = len > 0.0f ? world * (1.0f / len) : Vector2{0.0f, 1.0f};
        p.position = {m.tx, m.ty};
    }
    p.velocity = dir * startSpeed;
    p.lifetime = startLifetime;
    _particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        _Spawn();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime);
}

void ParticleSystem::Simulate(float dt) {
    // Zero, negative and NaN steps all do nothing, so a paused game freezes the particles.
    if (!(dt > 0.0f)) return;
    // Age and move first, so a particle born this step starts at the origin.
    const float fall = gravityModifier * kGravity * dt;
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity changes before position: with gravityModifier 1 and a step of 0.1, a rise of 5
        // becomes 4.019 and the particle moves up 0.4019.
        p.velocity.y -= fall;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return !(p.age < p.lifetime); });

    if (_emitting) {
        const float before = _cycleTime;
        float after = before + dt;
        // The half-open interval fires a burst on a step boundary once, in the step that starts
        // there.
        for (const Burst& b : bursts)
            if (b.time >= before && b.time < after) Emit(b.count);
        // Carries the fraction of a particle between steps: at rate 10 and steps of 0.25 the debt
        // is 2.5, so 2 spawn and 0.5 stays, and the next step spawns 3.
        _emitDebt += std::max(rateOverTime, 0.0f) * dt;
        const int due = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(due);
        Emit(due);
        if (duration > 0.0f && after >= duration) {
            if (looping) {
                // Wraps into the next cycle and fires its early bursts: with duration 5, a step
                // from 4.9 to 5.1 leaves about 0.1, so a burst at 0 fires now.
                after = std::fmod(after, duration);
                for (const Burst& b : bursts)
                    if (b.time < after) Emit(b.count);
            } else {
                _emitting = false;
            }
        }
        _cycleTime = after;
    }
    if (!_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::_Emit(DrawEmitter& e, const Matrix2D& toWorld) const {
    if (_particles.empty()) return;
    const bool local = simulationSpace == SimulationSpace::Local;
    // World-space particles already hold world positions, so toWorld must not be applied to them
    // again.
    const Matrix2D m = local ? toWorld : Matrix2D{};
    for (const Particle& p : _particles) {
        // A zero lifetime counts as fully aged, which avoids dividing by zero.
        const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        const float size = startSize * (startSizeOverLife + (endSizeOverLife - startSizeOverLife) * life);
        if (!(size > 0.0f)) continue;
        const Color c = startColor * Color::Lerp(startColorOverLife, endColorOverLife, life);
        const float h = 0.5f * size;
        e.Vertex(m, {p.position.x - h, p.position.y - h}, c, {0, 0});
        e.Vertex(m, {p.position.x + h, p.position.y - h}, c, {1, 0});
        e.Vertex(m, {p.position.x + h, p.position.y + h}, c, {1, 1});
        e.Vertex(m, {p.position.x - h, p.position.y + h}, c, {0, 1});
        e.QuadOfLastFour();
    }
}

}  // namespace engine
