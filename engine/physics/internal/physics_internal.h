#pragma once
// Internal to engine/physics (and its tests): Bullet types and the records the
// physics world keeps for bodies, colliders and joints. Game code never includes it.
//
// Shape of the records:
//   ActorRec   one per Rigidbody, and one per scene object whose colliders have no body
//              (a static actor). Its Bullet bodies sit at the actor node's pose shifted
//              to the centre of mass.
//   PartRec    a Bullet body of an actor. `main` holds the solid colliders (or every
//              collider when all are triggers); `follower` holds the trigger colliders of
//              an actor that has both, since Bullet's no-response flag is per body.
//   ColliderRec one per enabled collider: its scaled Bullet shape and its place in a part.
//   JointRec   one per enabled FixedJoint: the relative placement taken at connection and
//              the Bullet constraint while one can exist.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"

namespace eng {

class Collider;
class Component;
class Rigidbody;
class FixedJoint;
class SceneObject;
class World;

namespace physics_detail {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

enum class ActorKind : uint8_t { Static, Kinematic, Dynamic };

struct ActorRec;
struct ColliderRec;
struct JointRec;

/// The turn Bullet derived for a kinematic body at its last step: its angular
/// velocity from its orientation before the step (`from`) and after (`to`).
struct KinematicTurn {
    btMatrix3x3 from, to;
    btScalar dt = 0;
    btVector3 angular{0, 0, 0};
    bool known = false;
};

struct PartRec {
    ActorRec* actor = nullptr;
    std::unique_ptr<btRigidBody> body;
    KinematicTurn lastTurn;
    std::unique_ptr<btCompoundShape> compound;  // null when the body uses one collider's shape directly
    std::vector<ColliderRec*> colliders;        // in compound child order
    bool trigger = false;                       // every collider of the part is a trigger
    bool indexByGeometry = false;               // a mesh child hides the child index: find it by position
    bool inWorld = false;
};

/// Parameters of a collider as last built, to notice direct field writes.
struct ColliderParams {
    Vec3 a{0};  // box size; sphere (radius, 0, 0); capsule (radius, height, direction)
    Vec3 center{0};
    const void* meshKey = nullptr;
    size_t meshSize = 0;
    bool convex = false;
    bool operator==(const ColliderParams&) const = default;
};

struct ColliderRec {
    Collider* collider = nullptr;
    uint64_t id = 0;            // the collider's instance id: the stable order of pairs
    ActorRec* actor = nullptr;  // null while waiting to be attached
    PartRec* part = nullptr;
    int childIndex = -1;
    bool trigger = false;  // the trigger flag the parts were built with
    bool pending = false;  // in the world's pending list
    bool shapeDirty = true;
    bool builtConvexFallback = false;  // a concave mesh built as its hull for a dynamic body
    ColliderParams params;
    std::unique_ptr<btTriangleMesh> triangles;  // storage of a concave mesh shape (outlives it)
    std::unique_ptr<btCollisionShape> shape;    // scaled, centred on the collider's frame
    Vec3 builtScale{1};                         // the lossy scale the shape was built for
    btTransform nodeRel;                        // the collider node in the actor node's frame (from local values)
    btTransform offset;                         // the shape in the collider node's frame (the scaled centre)
    Vec3 offsetVolumeCenter{0};                 // centre of the volume in the collider node's frame
    btTransform local;                          // the shape in the actor node's frame: nodeRel * offset
    Vec3 volumeCenter{0};                       // centre of the volume in the actor node's frame
    float volume = 0;
    uint32_t stamp = 0;       // the collider node's change stamp when last read
    uint32_t actorStamp = 0;  // the actor node's stamp at that moment
};

struct ActorRec {
    uint64_t order = 0;              // creation sequence: the stable iteration order
    Rigidbody* rigidbody = nullptr;  // null for a static actor
    SceneObject* object = nullptr;   // the body's object, or the static colliders' object
    ActorKind kind = ActorKind::Static;
    bool built = false;
    bool rebuild = true;             // shapes or parts must be rebuilt (and re-added)
    bool readd = false;              // filter inputs changed: re-insert the parts
    bool hasChildColliders = false;  // some collider sits on a descendant node
    bool smoothNext = false;         // the next pose change of a kinematic body is a move, not a teleport
    bool removed = false;
    PartRec main;
    PartRec follower;
    std::vector<ColliderRec*> colliders;
    std::vector<JointRec*> joints;

    // The applied state.
    btTransform nodePose;  // the node's world pose (no scale) as last applied or written
    Vec3 lossyScale{1};
    Vec3 com{0};                                     // centre of mass in the node frame (scaled units)
    btTransform toCom = btTransform::getIdentity();  // the body from the node: a shift by com
    btVector3 inertiaUnit{1, 1, 1};                  // inertia per unit mass about the centre of mass
    uint32_t stamp = 0;
    int layer = 0;
    float mass = 1, drag = 0, angularDrag = 0, maxAngularVelocity = 7;
    float dampingDt = 0;  // the step the damping was mapped for
    bool useGravity = true, isKinematic = false, comOverridden = false;
    int constraints = 0;
    Vec3 comOverride{0};

    // Velocities of a kinematic body (kept for when it turns dynamic again).
    Vec3 keptLinear{0}, keptAngular{0};
    // Velocities before the step (relative velocity of collision messages).
    Vec3 preLinear{0};
    bool stepped = false;  // preLinear holds a step's start
};

struct JointRec {
    FixedJoint* joint = nullptr;
    std::unique_ptr<btFixedConstraint> constraint;
    ActorRec* a = nullptr;  // the actors the constraint joins (a null for the world)
    ActorRec* b = nullptr;
    btTransform relative;     // the connected node's pose in the own node's frame
    btTransform anchorWorld;  // the connected node's world pose (a joint without own body)
    bool hasRelative = false;
    bool dirty = true;
};

/// Pair kinds of the touching table.
enum class PairKind : uint8_t { Collision, Trigger };

/// A collider pair that touched in the last step; `a` has the lower instance id.
struct TouchPair {
    uint64_t idA = 0, idB = 0;
    PairKind kind = PairKind::Collision;
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    Vec3 impulse{0};  // on a, summed over the steps the pair has touched
};

/// A pair seen in the step being scanned.
struct StepPair {
    uint64_t idA = 0, idB = 0;
    PairKind kind = PairKind::Collision;
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    bool touching = false;
    Vec3 impulse{0};  // on a, this step
    int slot = 0;     // its touching points: Simulation::stepPoints_[slot * kPairPoints ...]
    int pointCount = 0;
};

/// Contact points kept per pair for the enter message.
constexpr int kPairPoints = 4;

/// A message waiting for delivery.
struct PhysicsEvent {
    bool enter = true;
    PairKind kind = PairKind::Collision;
    Ref<Collider> a, b;
    Vec3 impulse{0};           // on a
    Vec3 relativeVelocity{0};  // a's body minus b's body
    int contactBegin = 0;      // into Simulation::eventContacts_ (a's point of view)
    int contactCount = 0;
};

class Simulation {
public:
    explicit Simulation(World* world);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // ---- frame ----
    void PreFrame();
    void FixedStep(float dt);

    // ---- registration (from the components' lifecycle) ----
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    /// Shape parameters or the trigger flag changed.
    void ColliderChanged(Collider* c);
    void AddJoint(FixedJoint* j);
    void RemoveJoint(FixedJoint* j);
    /// The connected body changed: takes the relative placement now.
    void ConnectJoint(FixedJoint* j);

    // ---- keeping Bullet current ----
    /// Structure (attachments, shapes, kinds, joints), settings and code-made
    /// transform changes. `smooth`: a kinematic body's pose change is a move over the
    /// next step (it gets a velocity) rather than a teleport.
    void Sync(bool smooth);
    /// Structure only (cheap when nothing changed).
    void FlushStructure();
    /// The body's actor, built and at its node's current pose; null if not registered.
    ActorRec* ReadyBody(const Rigidbody* rb);
    /// Applies changed body settings (mass, drag, kinematic, constraints...).
    void ApplySettings(ActorRec* a);
    void Wake(ActorRec* a);
    /// A new Bullet world with every live body re-added in creation order.
    void RebuildWorld();
    /// Wakes the bodies touching `a` (it moves or leaves: they must not sleep in the air).
    void WakeTouching(const ActorRec* a);

    // ---- world settings and queries ----
    Vec3 Gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                 bool hitTriggers);
    void RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, bool hitTriggers,
                    std::vector<RaycastHit>& out);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const { return (layerMask_[a & 31] >> (b & 31)) & 1u; }
    int NameToLayer(std::string_view name) const;
    std::string LayerToName(int layer) const;
    void SetLayerName(int layer, std::string name);

    // ---- stats ----
    int BodyCount() const { return world_ ? world_->getNumCollisionObjects() : 0; }
    int TouchingPairCount() const { return static_cast<int>(touching_.size()); }
    btDiscreteDynamicsWorld* BulletWorld() { return world_.get(); }

    // Used by the broadphase filter.
    bool PartsMayPair(const PartRec* p0, const PartRec* p1) const;

private:
    friend struct RayCollector;

    void CreateBulletWorld();
    void RefreshBounds();

    // structure
    void ResolvePending();
    ActorRec* FindActorFor(Collider* c);
    ActorRec* StaticActorFor(SceneObject* object);
    void Attach(ColliderRec* cr, ActorRec* a);
    void Detach(ColliderRec* cr);
    void BuildActor(ActorRec* a);
    void BuildShapes(ActorRec* a);
    void BuildPart(ActorRec* a, PartRec& part, std::vector<ColliderRec*>& members, bool trigger);
    void ApplyKindFlags(ActorRec* a, PartRec& part, bool isFollower);
    void ApplyMass(ActorRec* a);
    void ApplyDamping(ActorRec* a);
    void ApplyFactors(ActorRec* a);
    void ApplyGravity(ActorRec* a);
    void AddPart(PartRec& part);
    void RemovePart(PartRec& part);
    void RemoveActorFromWorld(ActorRec* a);
    void DestroyActor(ActorRec* a);
    void CompactActors();
    ActorKind DesiredKind(const ActorRec* a) const;

    // transforms
    btTransform NodePose(const SceneObject* object) const;
    btTransform BodyPose(const ActorRec* a, const btTransform& node) const;
    void SyncActor(ActorRec* a, bool smooth);
    void PlaceParts(ActorRec* a, bool teleport);
    void WriteBack(ActorRec* a);
    void RecordChildStamps(ActorRec* a);
    bool SettingsChanged(const ActorRec* a) const;
    bool ColliderParamsChanged(const ColliderRec* cr) const;

    // the step
    void ClampVelocities(ActorRec* a);

    // joints
    void ReconcileJoints();
    void ReconcileJoint(JointRec* j);
    void DropConstraint(JointRec* j);
    ActorRec* OwnActorOf(const FixedJoint* j) const;

    // contacts (physics_contacts.cpp)
    void ScanContacts();
    ColliderRec* ColliderAt(const PartRec* part, int childIndex, const btVector3& localPoint) const;
    void ForgetPairsOf(ColliderRec* cr);
    /// Queues the exit message of a pair that stops touching.
    void QueueExit(const TouchPair& p);
    void DeliverEvents();
    void DeliverOne(const PhysicsEvent& e, bool sideA);

    World* owner_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btEmptyShape> emptyShape_;  // bodies without colliders

    Vec3 gravity_{0, -9.81f, 0};
    float stepDt_ = 0.02f;
    std::array<uint32_t, 32> layerMask_{};
    std::array<std::string, 32> layerNames_;
    bool layersChanged_ = false;

    uint64_t nextOrder_ = 1;
    std::vector<std::unique_ptr<ActorRec>> actors_;  // creation order
    std::unordered_map<const SceneObject*, ActorRec*> staticActors_;
    std::vector<ColliderRec*> pending_;
    std::vector<std::unique_ptr<JointRec>> joints_;
    bool actorsRemoved_ = false;
    int walking_ = 0;          // loops over actors_ in progress: no compaction meanwhile
    bool aabbsStale_ = false;  // bodies moved by the step since their bounds were refreshed
    // The sync right before a step: Bullet's step recomputes every body's bounds
    // first thing, so placing a body need not (nothing asks between the two).
    bool stepFollows_ = false;
    // In that sync, whether body and collider settings are compared with what was
    // built. The setters apply their change at once and the frame's first sync
    // finds direct writes, so only a new step length (damping is mapped per step)
    // makes the step's own sync look.
    bool checkSettings_ = true;
    bool structureDirty_ = false;
    bool jointsDirty_ = false;

    // contacts
    std::vector<TouchPair> touching_;  // sorted by (idA, idB, kind)
    std::vector<TouchPair> nextTouching_;
    std::vector<StepPair> stepPairs_;
    std::vector<ContactPoint> stepPoints_;  // kPairPoints per step pair, a's point of view
    std::vector<PhysicsEvent> events_;
    std::vector<PhysicsEvent> deliveryBatch_;
    std::vector<ContactPoint> eventContacts_;
    std::vector<ContactPoint> deliveryContacts_;
    std::vector<Ref<Component>> receivers_;
    Collision scratchCollision_;
    bool delivering_ = false;
};

}  // namespace physics_detail
}  // namespace eng
