#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

// A small particle system drawn as quads with its material. Particles leave the object's origin
// along its local up axis, spread over `spreadAngle` degrees, and fall with gravity. In local
// space they move with the object; in world space they stay where they were emitted. Its random
// draws come from its own generator: effects never touch the game's random stream.
class ParticleSystem : public Renderer {
public:
    enum class SimulationSpace { Local, World };
    struct Burst {
        float time = 0.0f;  // seconds into each cycle
        int count = 0;
    };

    // One cycle of emission; non-looping systems stop emitting after it.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    // Multiplies 9.81 units per second squared, downwards in world space.
    float gravityModifier = 0.0f;
    float spreadAngle = 25.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    // Particles per second, and bursts at set times of each cycle.
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    // Colour and size over a particle's life, multiplied into its start values.
    Color startColorOverLife = Color::White();
    Color endColorOverLife = Color::White();
    float startSizeOverLife = 1.0f;
    float endSizeOverLife = 1.0f;

    void Play();
    // Stops emitting; the live particles finish their lives, or vanish with `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the system by `seconds` of game time (Update does this every frame).
    void Simulate(float seconds);

    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle.
    float PlaybackTime() const { return _cycleTime; }
    void SetRandomSeed(std::uint32_t seed) { _random.seed(seed); }

    void _Emit(DrawEmitter& emitter, const Matrix2D& toWorld) const override;

protected:
    void Awake() override;
    // Plays here rather than in Awake, so that playOnAwake set after AddComponent still counts.
    void Start() override;
    void Update() override;

private:
    struct Particle {
        Vector2 position;  // in the simulation space
        Vector2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };
    void _Spawn();
    float _Uniform(float lo, float hi);

    std::vector<Particle> _particles;
    std::minstd_rand _random;
    float _cycleTime = 0.0f;
    float _emitDebt = 0.0f;
    bool _playing = false;
    bool _emitting = false;
};

}  // namespace engine
