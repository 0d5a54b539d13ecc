/*
 * Simulates particles on the CPU and draws them as camera-facing quads. Update hands the frame's
 * time to Step, which moves and ages the particles in small steps and then emits new ones through
 * Emit and EmitOne; CollectDraws rebuilds one streamed mesh from those alive. Restart resets the
 * emission clock, the fractional carry and the burst counters together, while the play state
 * decides whether Step may emit. Positions and velocities are in world or local space depending on
 * worldSpace, and Step, EmitOne, WorldBounds and CollectDraws must all agree on that.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/quality.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace eng {

namespace {
constexpr float kMaxStep = 0.05f;  // long frames are simulated in steps of at most this
constexpr float kGravity = 9.81f;
uint64_t gSeedCounter = 0;
}  // namespace

void ParticleBurst::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("count", count);
    r.Field("cycles", cycles);
    r.Field("interval", interval);
}

ParticleSystem::ParticleSystem() { wantsUpdates = true; }

void ParticleSystem::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("duration", duration);
    r.Field("looping", looping);
    r.Field("playOnAwake", playOnAwake);
    r.Field("startDelay", startDelay);
    r.Field("startLifetime", startLifetime);
    r.Field("startSpeed", startSpeed);
    r.Field("startSize", startSize);
    r.Field("startColor", startColor);
    r.Field("startColor2", startColor2);
    r.Field("randomBetweenColors", randomBetweenColors);
    r.Field("gravityModifier", gravityModifier);
    r.Field("maxParticles", maxParticles);
    r.Field("worldSpace", worldSpace);
    r.Field("useUnscaledTime", useUnscaledTime);
    r.Field("randomSeed", randomSeed);
    r.Field("rateOverTime", rateOverTime);
    r.Field("bursts", bursts);
    r.Field("shape", shape);
    r.Field("shapeRadius", shapeRadius);
    r.Field("shapeAngle", shapeAngle);
    r.Field("shapeBox", shapeBox);
    r.Field("sizeOverLifetime", sizeOverLifetime);
    r.Field("endSizeMultiplier", endSizeMultiplier);
    r.Field("colorOverLifetime", colorOverLifetime);
    r.Field("endColor", endColor);
}

void ParticleSystem::Awake() {
    // Seeded by creation order when no seed is given, so a run with a fixed
    // frame delta repeats itself and effects never draw from the game's random
    // sequence.
    uint64_t seed = randomSeed ? randomSeed : 0x9E3779B97F4A7C15ull * ++gSeedCounter;
    // A zero state would stay zero through every shift and xor, so it is replaced.
    rng_ = seed ? seed : 1;
    if (playOnAwake) Play(false);
}

float ParticleSystem::Random01() {
    // xorshift64*
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    uint64_t v = rng_ * 2685821657736338717ull;
    // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never reaches
    // 1.
    return static_cast<float>(v >> 40) / static_cast<float>(1ull << 24);
}

int ParticleSystem::EffectiveMaxParticles() const {
    // A damaged asset must not grow a system by the billion.
    constexpr int kMaxParticlesCap = 100000;
    int n = std::clamp(maxParticles, 0, kMaxParticlesCap);
    // Rounds up so that a limit of 1 survives the halving. A maximum of 1000 becomes 500 at level
    // 2, and 250 with a density of 0.5.
    n = Quality::Level() <= 2 ? (n + 1) / 2 : n;
    return density_ < 1 ? DensityScaled(n) : n;
}

void ParticleSystem::SetDensity(float density) {
    density_ = density > 0.01f ? std::min(density, 1.0f) : 0.01f;  // NaN too
}

int ParticleSystem::DensityScaled(int count) const {
    if (count <= 0 || density_ >= 1) return count;
    // Rounds to nearest but keeps at least one: 10 at density 0.25 gives 3, and a single particle
    // stays a single particle.
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(count) * density_)));
}

// Runs f on this system alone or on those found in the hierarchy. The list is indexed rather than
// iterated because a nested call can reallocate it, and the final resize removes only this call's
// entries.
template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    thread_local std::vector<ParticleSystem*> systems;
    const size_t start = systems.size();  // re-entrant: nested calls append after
    GetSceneObject()->GetComponentsInChildren(systems, true);
    const size_t end = systems.size();
    for (size_t i = start; i < end; ++i) f(*systems[i]);
    systems.resize(start);
}

// Leaves the play state to the caller and does not reseed the generator, so a second run continues
// the random sequence.
void ParticleSystem::Restart() {
    particles_.clear();
    time_ = 0;
    delayLeft_ = std::max(startDelay, 0.0f);
    emitCarry_ = 0;
    burstCycles_.assign(bursts.size(), 0);
    emitting_ = true;
}

// Only a stopped system starts over, losing its leftover particles. A paused one resumes where it
// was.
void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        if (s.state_ == State::Stopped) s.Restart();
        s.state_ = State::Playing;
    });
}

// Without `clear`, live particles finish their flight, because Update keeps stepping a stopped
// system until it has none.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachSystem(withChildren, [clear](ParticleSystem& s) {
        s.state_ = State::Stopped;
        if (clear) s.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        if (s.state_ == State::Playing) s.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    ForEachSystem(withChildren, [seconds, restart](ParticleSystem& s) {
        if (restart || (s.state_ == State::Stopped && s.particles_.empty())) s.Restart();
        // Step emits only while Playing, hence the temporary state. Ending in Paused keeps Update
        // from advancing the result.
        s.state_ = State::Playing;
        s.Step(std::max(seconds, 0.0f));
        s.state_ = State::Paused;
    });
}

void ParticleSystem::Emit(int count) {
    // Only as many as there is room for: a count of two billion costs no more than that.
    count = std::min(count, EffectiveMaxParticles() - static_cast<int>(particles_.size()));
    // Works in any play state. When the system is full, count is zero or negative and the loop
    // does nothing.
    for (int i = 0; i < count; ++i) EmitOne();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    bool alive = false;
    // The cast is needed because ForEachSystem is not const; the lambda only reads.
    const_cast<ParticleSystem*>(this)->ForEachSystem(withChildren, [&](ParticleSystem& s) {
        if ((s.state_ != State::Stopped && s.emitting_) || !s.particles_.empty()) alive = true;
    });
    return alive;
}

void ParticleSystem::Update() {
    const bool running = state_ == State::Playing || (state_ == State::Stopped && !particles_.empty());
    if (!running) return;
    const Clock& k = GetSceneObject()->GetWorld()->GetClock();
    Step(useUnscaledTime ? k.unscaledDeltaTime : k.deltaTime);
}

void ParticleSystem::Step(float dt) {
    // Written as a negation so that NaN is rejected as well.
    if (!(dt > 0)) return;
    // Equal steps that add up to dt; bounded, so a huge explicit time still finishes.
    const int steps = static_cast<int>(std::min(std::ceil(dt / kMaxStep), 100000.0f));
    const float step = dt / static_cast<float>(steps);
    for (int s = 0; s < steps; ++s) {
        float h = step;
        const Vec3 down(0, -kGravity * gravityModifier, 0);
        // Local particles turn with the object, so gravity is turned into its space to keep
        // pulling down in the world.
        const Vec3 g = worldSpace ? down : GetTransform()->InverseTransformDirection(down);
        for (size_t i = 0; i < particles_.size();) {
            Particle& p = particles_[i];
            p.age += h;
            if (p.age >= p.lifetime) {
                // The last particle fills the gap and i stays put, so the moved one is still
                // handled in this step. Particle order is not preserved.
                p = particles_.back();
                particles_.pop_back();
                continue;
            }
            p.velocity += g * h;
            p.position += p.velocity * h;
            ++i;
        }
        // Everything above also runs for stopped or finished systems, so their remaining particles
        // still move and die.
        if (state_ != State::Playing || !emitting_) continue;
        if (delayLeft_ > 0) {
            delayLeft_ -= h;
            if (delayLeft_ > 0) continue;
            // Only the time past the delay counts for emission: 0.03 s left and a step of 0.05
            // leave h = 0.02.
            h = -delayLeft_;
            delayLeft_ = 0;
        }
        time_ += h;
        // Carries fractions between steps: 10 per second over 0.05 s adds 0.5, so every second
        // step emits one.
        emitCarry_ += std::max(rateOverTime, 0.0f) * density_ * h;
        // A hair of tolerance: 20 steps of 0.05 s at 10 per second are 10 particles,
        // not 9 and a rounding error.
        // Clamped while a float: a huge rate would make an undefined conversion.
        int n = static_cast<int>(std::min(std::floor(emitCarry_ + 1e-4f), static_cast<float>(EffectiveMaxParticles())));
        // The tolerance can leave the carry slightly below zero. The next step makes that up, so
        // the error does not build up.
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        auto fireBursts = [&] {
            // Both sizes are checked because burstCycles_ gets its length only in Restart and when
            // the loop wraps.
            for (size_t b = 0; b < bursts.size() && b < burstCycles_.size(); ++b) {
                const ParticleBurst& burst = bursts[b];
                // Cycle k is due at time + k * interval, so time 1, interval 0.5 and 3 cycles fire
                // at 1, 1.5 and 2.
                while (burstCycles_[b] < burst.cycles && burst.time + burstCycles_[b] * burst.interval <= time_ &&
                       burst.time <= duration) {
                    Emit(DensityScaled(burst.count));
                    ++burstCycles_[b];
                    // Cycles due now that cannot add a particle pass at once: two billion
                    // cycles 0 s apart must not take two billion turns of this loop.
                    if (burst.count <= 0 || static_cast<int>(particles_.size()) >= EffectiveMaxParticles()) {
                        // Counts the cycles due by now: at time_ 2.2 with time 1 and interval 0.5,
                        // floor(2.4) + 1 = 3. The clamp is done in double, before the conversion
                        // to int, and never lowers the counter.
                        const double due =
                            burst.interval > 0 ? std::floor((time_ - burst.time) / burst.interval) + 1 : burst.cycles;
                        burstCycles_[b] = static_cast<int>(
                            std::clamp(due, static_cast<double>(burstCycles_[b]), static_cast<double>(burst.cycles)));
                    }
                }
            }
        };
        // Must run before the wrap below, or bursts due in the last moments of the duration would
        // be lost.
        fireBursts();
        if (time_ >= duration) {
            if (looping && duration > 0) {
                // fmod, not repeated subtraction: a tiny damaged duration could not move
                // the clock back at all.
                time_ = std::fmod(time_, duration);
                burstCycles_.assign(bursts.size(), 0);
                // Fires again so that a burst at time 0 starts in the step that wraps. With
                // duration 5, a clock of 5.02 continues at 0.02.
                fireBursts();
            } else {
                time_ = duration;
                // The state stays Playing; clearing this flag lets IsAlive turn false once the
                // last particle dies.
                emitting_ = false;
            }
        }
    }
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= EffectiveMaxParticles()) return;
    Vec3 pos(0), dir(0, 0, 1);
    auto randomUnit = [&] {
        // Uniform z with a uniform angle spreads directions evenly over the sphere. The max guards
        // the root against rounding below zero.
        float z = Random01() * 2 - 1, a = Random01() * 2 * kPi, r = std::sqrt(std::max(0.0f, 1 - z * z));
        return Vec3(r * std::cos(a), r * std::sin(a), z);
    };
    switch (shape) {
        case ParticleShape::Point: break;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere:
            dir = randomUnit();
            if (shape == ParticleShape::Hemisphere) dir.z = std::abs(dir.z);
            // The cube root fills the volume evenly, since half the radius encloses only an eighth
            // of it.
            pos = dir * shapeRadius * std::cbrt(Random01());
            break;
        case ParticleShape::Cone: {
            float phi = Random01() * 2 * kPi, f = std::sqrt(Random01());
            // Tilt grows with distance from the axis: at shapeAngle 30 and f = 0.5 it is 15
            // degrees. With no radius there is no such distance to show, so the tilt gets its own
            // random number.
            float tilt = shapeAngle * kDeg2Rad * (shapeRadius > 0 ? f : Random01());
            pos = Vec3(std::cos(phi), std::sin(phi), 0) * (shapeRadius * f);
            dir = Vec3(std::cos(phi) * std::sin(tilt), std::sin(phi) * std::sin(tilt), std::cos(tilt));
            break;
        }
        case ParticleShape::Box: pos = (Vec3(Random01(), Random01(), Random01()) - 0.5f) * shapeBox; break;
        case ParticleShape::Circle: {
            float phi = Random01() * 2 * kPi;
            dir = Vec3(std::cos(phi), std::sin(phi), 0);
            // The square root spreads points evenly over the disc's area.
            pos = dir * shapeRadius * std::sqrt(Random01());
            break;
        }
    }
    Particle p;
    p.velocity = dir * RandomRange(startSpeed);
    p.position = pos;
    // Converted once at birth, so particles already in flight do not follow the object when it
    // moves.
    if (worldSpace) {
        p.position = GetTransform()->TransformPoint(pos);
        p.velocity = GetTransform()->TransformDirection(p.velocity);
    }
    p.age = 0;
    // Must stay above zero, because CollectDraws divides the age by it.
    p.lifetime = std::max(RandomRange(startLifetime), 1e-3f);
    p.size = std::max(RandomRange(startSize), 0.0f);
    p.color = randomBetweenColors ? Color::Lerp(startColor, startColor2, Random01()) : startColor;
    particles_.push_back(p);
}

Bounds ParticleSystem::WorldBounds() const {
    // Starts as a point at the object's position, which is also the result when there are no
    // particles.
    Bounds b{GetTransform()->Position(), Vec3(0)};
    const Mat4& m = GetTransform()->LocalToWorld();
    for (const Particle& p : particles_) b.Encapsulate(worldSpace ? p.position : Vec3(m * Vec4(p.position, 1)));
    return b;
}

void ParticleSystem::CollectDraws(DrawList& list) {
    if (particles_.empty() || !list.view) return;
    if (!mesh_) {
        mesh_ = Mesh::Create({});
        mesh_->dynamic = true;
        mesh_->name = "Particles";
    }
    // Marks the GPU copy stale but leaves the bounds alone, so they are set by hand after the
    // loop.
    MeshData& d = mesh_->EditData();
    d.vertices.clear();
    d.normals.clear();
    d.uvs.clear();
    d.colors.clear();
    d.tangents.clear();
    d.indices.clear();
    const Mat4& m = GetTransform()->LocalToWorld();
    const Vec3 right = list.view->right, up = list.view->up, toward = -list.view->forward;
    Vec3 mn(1e30f), mx(-1e30f);
    for (const Particle& p : particles_) {
        // Below 1, since Step removes a particle once its age reaches its lifetime.
        const float t = p.age / p.lifetime;
        const float size = p.size * (sizeOverLifetime ? Lerp(1, endSizeMultiplier, t) : 1);
        Color c = p.color;
        if (colorOverLifetime) {
            // A tint that starts at white and is multiplied in, so each particle keeps its own
            // start color at birth.
            Color k = Color::Lerp(Color(1, 1, 1, 1), endColor, t);
            c = Color(c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a);
        }
        const Vec3 centre = worldSpace ? p.position : Vec3(m * Vec4(p.position, 1));
        const Vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
        const uint32_t base = static_cast<uint32_t>(d.vertices.size());
        d.vertices.insert(d.vertices.end(), {centre - r - u, centre + r - u, centre + r + u, centre - r + u});
        d.uvs.insert(d.uvs.end(), {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)});
        for (int k = 0; k < 4; ++k) {
            d.normals.push_back(toward);
            d.colors.push_back(c);
        }
        // Counter-clockwise seen from the camera.
        d.indices.insert(d.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        // A quad's corner lies about 0.71 * size from its centre, so a margin of the full size
        // covers it at any camera angle.
        mn = glm::min(mn, centre - Vec3(size));
        mx = glm::max(mx, centre + Vec3(size));
    }
    d.bounds = Bounds::FromMinMax(mn, mx);
    Material* mat = SharedMaterial();
    if (!mat) mat = RenderSystem::Of(*GetSceneObject()->GetWorld()).DefaultParticleMaterial();
    // The vertices are already in world space, so the matrix is the identity; the object's own
    // would apply its transform twice.
    list.Add(mesh_.Get(), mat, Mat4(1), GetTransform()->Position(), sortingOrder);
}

ENG_REGISTER_COMPONENT(ParticleSystem)

}  // namespace eng
