#pragma once
// ParticleSystem: emits, moves and draws particles as camera-facing quads.
//
// Logic runs everywhere (headless too): while playing, Update advances it by
// the frame time, scaled or unscaled (`useUnscaledTime`). Simulate(t) advances
// it by an explicit time and leaves it paused, so a system driven by Simulate
// (as a real-time effect does each frame) does not also advance on its own.
//
// Emission: `rateOverTime` particles per second plus bursts at given times of
// each cycle of `duration` seconds (repeated while `looping`). Each particle
// gets a lifetime, speed, size and colour drawn between the two ends of its
// start range, a position and direction from the emission shape (in local
// space, along +z for the cone), gravity scaled by `gravityModifier`, and size
// and colour changing linearly over its life when those modules are on.
// The quality level caps the number of particles (levels 2 and below: half).
// The density (SetDensity, 1 by default) thins every system at once: rates,
// bursts and caps are multiplied by it (a burst keeps at least one particle),
// for players who ask for a calmer screen.

#include <cstdint>
#include <vector>

#include "engine/render/renderer.h"

namespace eng {

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
    int cycles = 1;  // repetitions
    float interval = 0.01f;
    void Reflect(Reflector& r);
};

enum class ParticleShape { Point = 0, Sphere = 1, Hemisphere = 2, Cone = 3, Box = 4, Circle = 5 };

class ParticleSystem : public Renderer {
    ENG_TYPE(ParticleSystem)
public:
    ParticleSystem();
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;

    // Main.
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    Vec2 startLifetime{5, 5};  // min, max seconds
    Vec2 startSpeed{5, 5};
    Vec2 startSize{1, 1};
    Color startColor{1, 1, 1, 1};
    Color startColor2{1, 1, 1, 1};
    bool randomBetweenColors = false;
    float gravityModifier = 0;
    int maxParticles = 1000;
    bool worldSpace = false;  // particles stay where they were emitted
    bool useUnscaledTime = false;
    uint32_t randomSeed = 0;  // 0: a seed of its own per system
    // Emission.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;  // cone, degrees
    Vec3 shapeBox{1, 1, 1};
    // Over lifetime.
    bool sizeOverLifetime = false;
    float endSizeMultiplier = 0;  // size runs from 1x to this
    bool colorOverLifetime = false;
    Color endColor{1, 1, 1, 0};  // colour multiplier runs from white to this

    struct Particle {
        Vec3 position;  // local or world, per `worldSpace`
        Vec3 velocity;
        float age;
        float lifetime;
        float size;
        Color color;
    };

    /// Starts (or resumes) emitting; from the beginning when stopped.
    void Play(bool withChildren = true);
    /// Stops emitting; live particles run out unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    /// Advances by `seconds` now and pauses; `restart` starts from the beginning.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);
    /// Emits `count` particles at once.
    void Emit(int count);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsEmitting() const { return state_ == State::Playing && emitting_; }
    /// Still emitting or has live particles (children included).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current cycle.
    float Time() const { return time_; }
    const std::vector<Particle>& Particles() const { return particles_; }
    int EffectiveMaxParticles() const;

    /// Fraction of particles every system emits, (0, 1]; other values are clamped.
    static void SetDensity(float density);
    static float Density() { return density_; }

    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;

private:
    static inline float density_ = 1;
    int DensityScaled(int count) const;
    enum class State { Stopped, Playing, Paused };
    void Step(float dt);
    void EmitOne();
    void Restart();
    float Random01();
    float RandomRange(const Vec2& range) { return range.x + (range.y - range.x) * Random01(); }
    template <class F>
    void ForEachSystem(bool withChildren, F&& f);

    State state_ = State::Stopped;
    bool emitting_ = false;  // within the cycles (false once a non-looping system ran its duration)
    float time_ = 0;
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    std::vector<int> burstCycles_;
    uint64_t rng_ = 0;
    std::vector<Particle> particles_;
    AssetPtr<Mesh> mesh_;
};

}  // namespace eng
