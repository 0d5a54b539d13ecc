#pragma once
// TweenSystem: owns and advances the tweens of one World (AfterUpdate phase).
// Game code uses Tween:: and TweenHandle (tween.h); this header is for the engine
// and for tests that need to drive the system directly.
//
// Storage: records live in fixed-size chunks (stable addresses, reused through a
// free list), and an index list keeps the live ones in creation order. Advancing
// allocates nothing; a killed record keeps its callbacks until the next advance
// finishes, so a callback may kill its own tween while it runs.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace eng {

namespace tweendetail {

/// What a tween writes.
enum class Property : uint8_t {
    Custom,    // the getter/setter pair
    Position,  // world position
    LocalPosition,
    LocalScale,
    Rotation,  // world rotation, shortest way
    LocalRotation,
    LocalRotateBy,  // angle about a local axis, from the start rotation
};

template <class T>
struct Accessor {
    std::function<T()> get;
    std::function<void(const T&)> set;
};
struct FloatAccessor {
    std::function<float()> get;
    std::function<void(float)> set;
};
using AnyAccessor =
    std::variant<std::monostate, FloatAccessor, Accessor<Vec2>, Accessor<Vec3>, Accessor<Color>, Accessor<Quat>>;

/// The value kind: how many of `from`/`to` count and how they blend.
enum class Kind : uint8_t { Float, Vec2, Vec3, Color, Quat };

enum class State : uint8_t { Free, Active, Dead };

struct Record {
    uint32_t generation = 1;
    State state = State::Free;
    Property property = Property::Custom;
    Kind kind = Kind::Float;
    int8_t axis = -1;  // one component of a vector property, or -1 for all
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool paused = false;
    bool started = false;
    bool hasFrom = false;
    bool hasTarget = false;
    float overshoot = kDefaultOvershoot;
    float period = 0;
    float duration = 0;
    float delayLeft = 0;
    int loops = 1;  // -1: forever
    int completedLoops = 0;
    double position = 0;                 // seconds into the current loop
    uint64_t serial = 0;                 // creation order
    std::shared_ptr<LifeToken> target;   // kill/complete bookkeeping
    std::shared_ptr<LifeToken> subject;  // the transform a shortcut drives
    std::array<float, 4> from{};
    std::array<float, 4> to{};
    Vec3 axisVector{0, 1, 0};
    AnyAccessor access;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
};

}  // namespace tweendetail

class TweenSystem : public WorldSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    /// The system of the current world, made on first use.
    static TweenSystem& Get();
    /// The live system with this id (handles name systems by id, not by address,
    /// so a handle kept past its World's end is merely stale); null if none.
    static TweenSystem* FromId(uint32_t id);

    /// Before the animation system (Order 10), so an animation can override a tween.
    int Order() const override { return 0; }
    void AfterUpdate() override;
    /// Advances every live tween by the given scaled and real seconds; AfterUpdate
    /// calls it with the frame's deltas.
    void Advance(float scaledDelta, float unscaledDelta);

    // ---- used by Tween:: and TweenHandle ----
    /// A new active record (target may be null); its handle.
    TweenHandle Create(Object* target, tweendetail::Property property, tweendetail::Kind kind, float duration);
    /// The live record a handle names, or null when the handle is stale.
    tweendetail::Record* Find(const TweenHandle& handle);
    tweendetail::Record& At(uint32_t index) { return (*chunks_[index / kChunk])[index % kChunk]; }
    const tweendetail::Record& At(uint32_t index) const { return (*chunks_[index / kChunk])[index % kChunk]; }
    void Kill(tweendetail::Record& r, bool complete);
    void Complete(tweendetail::Record& r);
    int CompleteAll(const Object* target);
    int KillAll(const Object* target, bool complete);
    int KillEverything();
    bool IsTweening(const Object* target) const;
    int ActiveCount() const { return activeCount_; }

    /// The object that counts as the target of `object` (a scene object's transform).
    static Object* TargetOf(Object* object);

private:
    static constexpr uint32_t kChunk = 64;
    using Chunk = std::array<tweendetail::Record, kChunk>;

    bool Startup(tweendetail::Record& r, uint32_t generation);
    void Apply(tweendetail::Record& r, float eased);
    void Finish(tweendetail::Record& r);
    void MarkDead(tweendetail::Record& r);
    /// Kills an active tween without completing it and runs its OnKill.
    void KillAndNotify(tweendetail::Record& r);
    /// Runs a callback; false when the record died (or was reused) meanwhile.
    bool Invoke(tweendetail::Record& r, uint32_t generation, std::function<void()>& callback);
    void ReleaseDead();
    bool Matches(const tweendetail::Record& r, const Object* target) const;
    void ReadStart(tweendetail::Record& r);
    void Step(tweendetail::Record& r, uint32_t generation);
    void MaybeRelease();

    World* world_ = nullptr;
    uint32_t id_ = 0;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> live_;  // creation order, dead ones until ReleaseDead
    uint64_t nextSerial_ = 1;
    int depth_ = 0;  // inside callbacks of this system
    bool advancing_ = false;
    int activeCount_ = 0;
    bool hasDead_ = false;
};

}  // namespace eng
