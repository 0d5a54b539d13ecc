// The physics world: registration of bodies and colliders, building their Bullet
// counterparts, keeping them in step with the Transforms, and the fixed step.
// Joints are in physics_joints.cpp, contacts in physics_contacts.cpp, queries and
// layers in physics_query.cpp.
//
// Sections: filter · construction · registration · structure · settings · transforms
//           · the step · PhysicsWorld

#include "engine/physics/physics_world.h"

#include "engine/core/log.h"
#include "engine/json/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/internal/physics_internal.h"
#include "engine/physics/internal/physics_shapes.h"
#include "engine/physics/rigidbody.h"

namespace eng {
namespace physics_detail {
namespace {

// ---- filter -------------------------------------------------------------------

/// Replaces Bullet's group/mask test: the layer matrix, no pairs inside one actor, and
/// static/kinematic pairs only where a trigger needs them.
struct PairFilter : btOverlapFilterCallback {
    // Holds a plain pointer back to the simulation. The simulation owns this filter and creates it
    // before the Bullet world, so the filter outlives each world that CreateBulletWorld makes.
    explicit PairFilter(const Simulation* s) : sim(s) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // The user pointer is the PartRec that BuildPart stored on the body. An object without one
        // belongs to no actor, so it pairs with nothing.
        auto* part0 = static_cast<const PartRec*>(o0->getUserPointer());
        auto* part1 = static_cast<const PartRec*>(o1->getUserPointer());
        if (!part0 || !part1) return false;
        return sim->PartsMayPair(part0, part1);
    }
    const Simulation* sim;
};

// Below both speeds (m/s and rad/s) Bullet may count a body as resting and put it to sleep.
// BuildActor sets them on dynamic bodies.
constexpr float kSleepLinear = 0.1f;  // m/s: close to the usual game-engine sleep energy
constexpr float kSleepAngular = 0.1f;

/// Bullet scales velocity by (1 - d)^dt per step; a game-engine drag scales it by
/// 1 - drag * dt, so d = 1 - (1 - drag * dt)^(1 / dt).
float MapDrag(float drag, float dt) {
    // Written as negated comparisons so that a NaN drag or step also gives no damping.
    if (!(drag > 0) || !(dt > 0)) return 0;
    // With drag 1 and dt 0.02, k is 0.98 and 0.98^50 is about 0.364, so the result is about 0.636.
    // Bullet then computes (1 - 0.636)^0.02 = 0.98 per step, which is the wanted factor. The work
    // is in double because the large exponent magnifies rounding.
    double k = 1.0 - static_cast<double>(drag) * dt;
    // From drag * dt = 1 upwards (drag 50 at dt 0.02) the velocity would reach zero or turn round
    // within one step, so the damping stops at Bullet's full value of 1.
    if (k <= 0) return 1;
    return static_cast<float>(1.0 - std::pow(k, 1.0 / dt));
}

bool IsIdentity(const btTransform& t) {
    const float eps = 1e-6f;
    if (t.getOrigin().length2() > eps * eps) return false;
    btQuaternion q = t.getRotation();
    // The absolute value of w is used because q and -q are the same rotation. As w is the cosine
    // of half the angle, the tolerance lets through turns of up to about 0.16 degrees.
    return std::abs(std::abs(q.w()) - 1.0f) <= eps;
}

Vec3 AbsVec(const Vec3& v) { return Vec3(std::abs(v.x), std::abs(v.y), std::abs(v.z)); }

}  // namespace

// ---- construction -----------------------------------------------------------------

Simulation::Simulation(World* world) : owner_(world) {
    // The filter has to exist before CreateBulletWorld, which hands its pointer to the pair cache.
    filter_ = std::make_unique<PairFilter>(this);
    emptyShape_ = std::make_unique<btEmptyShape>();
    CreateBulletWorld();

    // One bit per layer pair: bit b of layerMask_[a] says whether a collides with b. All bits set
    // means every pair collides until told otherwise.
    layerMask_.fill(0xffffffffu);
    layerNames_[0] = "Default";
    layerNames_[1] = "TransparentFX";
    layerNames_[2] = "Ignore Raycast";
    layerNames_[4] = "Water";
    layerNames_[5] = "UI";
}

namespace {

// Compares three floats and leaves out the fourth, unused one of btVector3. A bit comparison is
// stricter than == in that 0 and -0 differ, which costs one recomputation and cannot change a
// result.
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

bool SameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
    return SameBits(a[0], b[0]) && SameBits(a[1], b[1]) && SameBits(a[2], b[2]);
}

/// Bullet's world, with one pass made cheaper. Before each step Bullet gives
/// every kinematic body the velocity that carries it from its pose before the
/// step to its pose after: the linear part a difference, the angular part an
/// axis-angle difference of the two orientations (a matrix product, a
/// quaternion, an acos), moving or not. That turn is a pure function of the two
/// orientations and the step length, and most kinematic bodies keep theirs from
/// step to step (still ones, and movers that slide without turning), so a body
/// whose pair is, to the bit, the one of its previous step gets the same angular
/// velocity again without the arithmetic. The results stay identical.
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Covers the same bodies as Bullet's own pass: kinematic ones that are not asleep. The cached
    // turn lives in the body's PartRec, so it stays with the body even when the Bullet world is
    // replaced.
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_collisionObjects.size(); i++) {
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
            auto* part = static_cast<PartRec*>(body->getUserPointer());
            // The shortcut needs a record to cache in, a nonzero step to divide by, and a pose
            // that no motion state will replace. Otherwise Bullet's own method does the whole job.
            if (!part || timeStep == btScalar(0) || body->getMotionState()) {
                body->saveKinematicState(timeStep);
                continue;
            }
            KinematicTurn& turn = part->lastTurn;
            const btTransform& from = body->getInterpolationWorldTransform();
            const btTransform& to = body->getWorldTransform();
            if (turn.known && turn.dt == timeStep && SameBits(turn.from, from.getBasis()) &&
                SameBits(turn.to, to.getBasis())) {
                // As btRigidBody::saveKinematicState stores them.
                const btVector3 linear = (to.getOrigin() - from.getOrigin()) / timeStep;
                // The linear part is computed afresh each time, because a platform may slide at
                // changing speed while its orientation stays the same. From x = 1 to x = 1.1 in
                // 0.02 s gives 5 m/s.
                body->setLinearVelocity(linear);
                body->setAngularVelocity(turn.angular);
                body->setInterpolationLinearVelocity(linear);
                body->setInterpolationAngularVelocity(turn.angular);
                // Moves the start pose for the next step up to the present one. Without this, a
                // body that stops would keep the velocity of its last move.
                body->setInterpolationWorldTransform(to);
                continue;
            }
            // Both orientations are copied before Bullet's call, since `from` refers to the
            // interpolation pose and that call overwrites it with the new pose.
            turn.from = from.getBasis();
            turn.to = to.getBasis();
            turn.dt = timeStep;
            body->saveKinematicState(timeStep);
            turn.angular = body->getAngularVelocity();
            turn.known = true;
        }
    }
};

}  // namespace

// Tears down in reverse order of dependence: the world points at the solver, broadphase and
// dispatcher, and the dispatcher at the configuration. Assigning the new objects directly would
// free parts that the old ones still use. Callers with live bodies take them out of the world
// first, as RebuildWorld does.
void Simulation::CreateBulletWorld() {
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<SteppedWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    // A new world knows neither the gravity nor the pair rules, so both are given again from the
    // simulation's own state.
    world_->setGravity(ToBt(gravity_));
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

void Simulation::RebuildWorld() {
    // Brings pending colliders and rebuilds up to date first, so that the second flush has only to
    // put finished bodies back.
    FlushStructure();
    // Constraints go before the bodies they refer to. Marking the joints dirty makes
    // ReconcileJoints look at them again once the bodies are back.
    for (auto& j : joints_) {
        DropConstraint(j.get());
        j->dirty = true;
    }
    for (auto& a : actors_) {
        if (a->removed) continue;
        RemovePart(a->follower);
        RemovePart(a->main);
        // Asks for re-insertion, not a rebuild: shapes and bodies are kept, and so are the
        // velocities stored in the dynamic bodies. BuildActor then runs in the order of actors_,
        // which is creation order, so Bullet receives the bodies in a repeatable sequence.
        a->readd = true;
    }
    // Bullet's caches (broadphase tree, pair order, manifolds, warm starts) go with it.
    CreateBulletWorld();
    structureDirty_ = true;
    jointsDirty_ = true;
    FlushStructure();
}

Simulation::~Simulation() {
    // Components unregister while the World destroys its objects, before systems go;
    // whatever is left is removed here, joints before bodies.
    for (auto& j : joints_) {
        DropConstraint(j.get());
        // Clears the component's pointer so that it does not refer to a record freed with joints_.
        // The bodies get the same treatment below.
        if (j->joint) j->joint->internal = nullptr;
    }
    joints_.clear();
    for (auto& a : actors_) {
        if (a->removed) continue;
        RemoveActorFromWorld(a.get());
        if (a->rigidbody) a->rigidbody->internal = nullptr;
        for (ColliderRec* cr : a->colliders) cr->actor = nullptr;
    }
    for (ColliderRec* cr : pending_) cr->pending = false;
    // The Bullet world goes while the bodies are still alive in actors_, because its destructor
    // visits the objects it still holds.
    world_.reset();
    actors_.clear();
}

// ---- registration -----------------------------------------------------------------

namespace {

/// Every collider record in the subtree of `t`.
template <class F>
void ForEachColliderRec(Transform* t, F&& f) {
    // Visits registered colliders only, and goes on below nested bodies too. The caller need not
    // care: FindActorFor later gives each collider its nearest body.
    for (const auto& comp : t->GetSceneObject()->Components()) {
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->internal) f(static_cast<ColliderRec*>(c->internal));
    }
    for (Transform* child : t->Children()) ForEachColliderRec(child, f);
}

}  // namespace

void Simulation::AddBody(Rigidbody* rb) {
    // A second registration does nothing, so one Rigidbody cannot own two actors.
    if (rb->internal) return;
    auto owned = std::make_unique<ActorRec>();
    ActorRec* a = owned.get();
    a->order = nextOrder_++;
    a->rigidbody = rb;
    a->object = rb->GetSceneObject();
    a->main.actor = a;
    a->follower.actor = a;
    a->kind = rb->isKinematic ? ActorKind::Kinematic : ActorKind::Dynamic;
    // Velocities set before registration, or saved by RemoveBody, wait here. BuildActor copies
    // them to the Bullet body the first time it is built as dynamic.
    a->keptLinear = rb->pendingVelocity_;
    a->keptAngular = rb->pendingAngularVelocity_;
    rb->internal = a;
    actors_.push_back(std::move(owned));
    // The colliders below now belong to this body (or to a nearer one): re-attach them.
    ForEachColliderRec(rb->GetTransform(), [this](ColliderRec* cr) {
        // Colliders without an actor are already in the pending list, and queuing them again would
        // attach them twice. Detach may destroy a static actor that loses its last collider here.
        if (cr->actor) {
            Detach(cr);
            cr->pending = true;
            pending_.push_back(cr);
        }
    });
    structureDirty_ = true;
}

void Simulation::RemoveBody(Rigidbody* rb) {
    auto* a = static_cast<ActorRec*>(rb->internal);
    if (!a) return;
    // A built dynamic body holds its true velocity in Bullet; any other holds it in the kept
    // fields. Saving it on the component lets a body that is registered again go on at the same
    // speed.
    if (a->built && a->kind == ActorKind::Dynamic) {
        rb->pendingVelocity_ = FromBt(a->main.body->getLinearVelocity());
        rb->pendingAngularVelocity_ = FromBt(a->main.body->getAngularVelocity());
    } else {
        rb->pendingVelocity_ = a->keptLinear;
        rb->pendingAngularVelocity_ = a->keptAngular;
    }
    // Also returns the body's colliders to the pending list, so the next flush attaches them to a
    // body further up or to a static actor.
    DestroyActor(a);
    rb->internal = nullptr;
}

// Only queues the collider. The body it belongs to is chosen at the next FlushStructure, so it
// does not matter whether a collider or its Rigidbody registers first.
void Simulation::AddCollider(Collider* c) {
    if (c->internal) return;
    auto* cr = new ColliderRec();
    cr->collider = c;
    cr->id = c->InstanceId();
    cr->pending = true;
    c->internal = cr;
    pending_.push_back(cr);
    structureDirty_ = true;
}

void Simulation::RemoveCollider(Collider* c) {
    auto* cr = static_cast<ColliderRec*>(c->internal);
    if (!cr) return;
    // The touching table holds raw pointers to collider records and this one is deleted below, so
    // its pairs must be dealt with while it is still whole.
    ForgetPairsOf(cr);
    Detach(cr);
    if (cr->pending) {
        // From the back: colliders go away in about the reverse order they came,
        // so a level built and removed before a step stays linear.
        auto it = std::find(pending_.rbegin(), pending_.rend(), cr);
        // A reverse iterator's base() points one element past the one it names, so stepping on
        // once and taking base() gives the forward iterator of the found element.
        if (it != pending_.rend()) pending_.erase(std::next(it).base());
    }
    c->internal = nullptr;
    delete cr;
}

void Simulation::ColliderChanged(Collider* c) {
    auto* cr = static_cast<ColliderRec*>(c->internal);
    if (!cr) return;
    // Only marks the work, so several changes in a row cost one rebuild at the next flush. A
    // collider still pending has no actor to mark; its shape is built after it is attached.
    cr->shapeDirty = true;
    if (cr->actor) cr->actor->rebuild = true;
    structureDirty_ = true;
}

// ---- structure ----------------------------------------------------------------------

ActorRec* Simulation::FindActorFor(Collider* c) {
    // Walks up from the collider's own node, so the nearest enabled body wins. An enabled body
    // that is not registered yet is passed over; when it registers, AddBody takes the colliders
    // below it back into the queue.
    for (Transform* t = c->GetTransform(); t; t = t->Parent()) {
        auto* rb = t->GetSceneObject()->GetComponent<Rigidbody>();
        if (!rb || !rb->IsEnabled()) continue;
        if (rb->internal) return static_cast<ActorRec*>(rb->internal);
    }
    return StaticActorFor(c->GetSceneObject());
}

// All colliders without a body on one object share one static actor, created at first use.
// Colliders on different objects get separate actors even when one object is the parent of the
// other.
ActorRec* Simulation::StaticActorFor(SceneObject* object) {
    auto it = staticActors_.find(object);
    if (it != staticActors_.end()) return it->second;
    auto owned = std::make_unique<ActorRec>();
    ActorRec* a = owned.get();
    a->order = nextOrder_++;
    a->object = object;
    a->kind = ActorKind::Static;
    a->main.actor = a;
    a->follower.actor = a;
    actors_.push_back(std::move(owned));
    staticActors_[object] = a;
    return a;
}

void Simulation::Attach(ColliderRec* cr, ActorRec* a) {
    cr->actor = a;
    cr->pending = false;
    a->colliders.push_back(cr);
    a->rebuild = true;
}

void Simulation::Detach(ColliderRec* cr) {
    ActorRec* a = cr->actor;
    if (!a) return;
    // Out of the Bullet world first: the parts still point at this collider's shape.
    RemoveActorFromWorld(a);
    a->colliders.erase(std::remove(a->colliders.begin(), a->colliders.end(), cr), a->colliders.end());
    // Slots are set to null, not erased, so the remaining members keep the positions that match
    // their childIndex until the parts are rebuilt.
    for (PartRec* part : {&a->main, &a->follower}) {
        for (ColliderRec*& member : part->colliders)
            if (member == cr) member = nullptr;
    }
    a->rebuild = true;
    structureDirty_ = true;
    cr->actor = nullptr;
    cr->part = nullptr;
    cr->childIndex = -1;
    // A static actor exists only for its colliders and goes with the last one. A Rigidbody's actor
    // stays and is built with the empty shape.
    if (!a->rigidbody && a->colliders.empty()) DestroyActor(a);
}

void Simulation::ResolvePending() {
    if (pending_.empty()) return;
    // Compacts the list in place: inactive colliders move to the front and stay pending, the
    // others are attached and drop out.
    size_t keep = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        ColliderRec* cr = pending_[i];
        if (!cr->collider->IsActiveAndEnabled()) {
            pending_[keep++] = cr;  // leaving: its own OnDisable removes it
            continue;
        }
        Attach(cr, FindActorFor(cr->collider));
    }
    pending_.resize(keep);
}

void Simulation::FlushStructure() {
    if (!structureDirty_ && !jointsDirty_ && !layersChanged_) return;
    if (structureDirty_ || layersChanged_) {
        // The flags are cleared before the work starts, so a change flagged while it runs, such as
        // by DestroyActor below, survives for the next flush.
        structureDirty_ = false;
        ResolvePending();
        bool refilter = layersChanged_;
        layersChanged_ = false;
        for (size_t i = 0; i < actors_.size(); ++i) {
            ActorRec* a = actors_[i].get();
            if (a->removed) continue;
            if (!a->rigidbody && a->colliders.empty()) {
                DestroyActor(a);
                continue;
            }
            // A changed layer matrix does not affect overlapping pairs that Bullet already keeps.
            // Taking every body out and putting it back sends the pairs through the filter again.
            if (refilter) a->readd = true;
            if (a->rebuild || a->readd || !a->built) BuildActor(a);
        }
        CompactActors();
    }
    // Joints come last, because a constraint needs the bodies that the loop above has just built.
    if (jointsDirty_) ReconcileJoints();
}

ActorKind Simulation::DesiredKind(const ActorRec* a) const {
    if (!a->rigidbody) return ActorKind::Static;
    return a->rigidbody->isKinematic ? ActorKind::Kinematic : ActorKind::Dynamic;
}

void Simulation::BuildActor(ActorRec* a) {
    const bool wasBuilt = a->built;
    const ActorKind oldKind = a->kind;
    const ActorKind kind = DesiredKind(a);
    // Saves the velocity while the body is still dynamic, since the kinematic branch below sets it
    // to zero. It comes back when the actor turns dynamic again.
    if (wasBuilt && oldKind == ActorKind::Dynamic && kind != ActorKind::Dynamic) {
        a->keptLinear = FromBt(a->main.body->getLinearVelocity());
        a->keptAngular = FromBt(a->main.body->getAngularVelocity());
    }
    // The body leaves the world before its shape, flags and pose change, so Bullet holds no pairs
    // or bounds made from the old ones. This also wakes the bodies resting on it.
    RemoveActorFromWorld(a);
    a->kind = kind;
    Transform* t = a->object->GetTransform();
    a->nodePose = NodePose(a->object);
    a->lossyScale = AbsVec(t->LossyScale());
    // Recording the stamp along with the pose marks this state as applied, so the next SyncActor
    // does not take it for a change.
    a->stamp = t->ChangeStamp();
    a->layer = a->object->Layer();
    if (Rigidbody* rb = a->rigidbody) {
        // Bullet reads a mass of zero as an immovable body. Zero, negative and NaN masses all fail
        // the comparison and become 1e-7.
        a->mass = rb->mass > 1e-7f ? rb->mass : 1e-7f;
        a->drag = rb->drag;
        a->angularDrag = rb->angularDrag;
        a->useGravity = rb->useGravity;
        a->isKinematic = rb->isKinematic;
        a->constraints = rb->constraints;
        a->maxAngularVelocity = rb->maxAngularVelocity;
        a->comOverridden = rb->centerOfMassOverridden;
        a->comOverride = rb->centerOfMass;
    }
    // A re-insertion for a layer change skips the shapes. A change of kind does not, since a mesh
    // collider has a different shape on a dynamic body.
    if (a->rebuild || !wasBuilt || oldKind != kind) BuildShapes(a);

    ApplyKindFlags(a, a->main, false);
    if (a->follower.body) ApplyKindFlags(a, a->follower, true);
    ApplyMass(a);
    if (kind == ActorKind::Dynamic) {
        ApplyDamping(a);
        ApplyGravity(a);
        ApplyFactors(a);
        btRigidBody* body = a->main.body.get();
        // Only a body that has just become dynamic takes the kept velocity. One that was dynamic
        // already still has its present velocity in Bullet, and the kept value would be out of
        // date.
        if (!wasBuilt || oldKind != ActorKind::Dynamic) {
            body->setLinearVelocity(ToBt(a->keptLinear));
            body->setAngularVelocity(ToBt(a->keptAngular));
        }
        ClampVelocities(a);
        body->setSleepingThresholds(kSleepLinear, kSleepAngular);
        // Continuous collision for a single convex shape: fast balls must not pass
        // through thin blocks. Compounds cannot use Bullet's sweep.
        btCollisionShape* shape = body->getCollisionShape();
        if (!a->main.trigger && !a->main.compound && shape && shape->isConvex()) {
            btVector3 mn, mx;
            shape->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 half = (mx - mn) * 0.5f;
            // The smallest half extent sets the limit. For half extents 0.5, 0.5 and 0.05 the
            // sweep starts once a step moves the body more than 0.05, which is 2.5 m/s at dt 0.02,
            // and uses a sphere of radius 0.045 that fits inside the shape.
            float inner = std::min({half.x(), half.y(), half.z()});
            body->setCcdMotionThreshold(inner);
            body->setCcdSweptSphereRadius(inner * 0.9f);
        } else {
            // A threshold of zero switches the sweep off. It must be set explicitly, because the
            // body is reused and may have had a single convex shape before.
            body->setCcdMotionThreshold(0);
        }
    } else {
        a->main.body->setLinearVelocity(btVector3(0, 0, 0));
        a->main.body->setAngularVelocity(btVector3(0, 0, 0));
        a->main.body->setCcdMotionThreshold(0);
        // The kept velocity obeys the frozen axes as well, so a later switch to dynamic cannot
        // bring back motion along them.
        a->keptLinear = FreezeLinear(a->keptLinear, a->constraints);
        a->keptAngular = FreezeAngular(a->keptAngular, a->constraints);
    }
    // Placed as a teleport: the interpolation pose is set too, so a rebuilt kinematic body gets no
    // velocity from the jump.
    PlaceParts(a, true);
    AddPart(a->main);
    if (a->follower.body) AddPart(a->follower);
    a->built = true;
    a->rebuild = false;
    a->readd = false;
    if (!wasBuilt || oldKind != kind || !a->joints.empty()) jointsDirty_ = true;
    // Rebuilt parts are new to the joints: recreate their constraints.
    for (JointRec* j : a->joints) j->dirty = true;
}

void Simulation::BuildShapes(ActorRec* a) {
    Transform* node = a->object->GetTransform();
    const bool dynamic = a->kind == ActorKind::Dynamic;
    a->hasChildColliders = false;
    for (ColliderRec* cr : a->colliders) {
        Transform* ct = cr->collider->GetTransform();
        if (ct != node) a->hasChildColliders = true;
        Vec3 scale = AbsVec(ct->LossyScale());
        cr->stamp = ct->ChangeStamp();
        cr->actorStamp = node->ChangeStamp();
        cr->nodeRel = RelativePose(node, ct, a->lossyScale);
        ColliderParams now = ReadColliderParams(cr->collider);
        // Depends on the actor's kind, so a body that switches between kinematic and dynamic has
        // its triangle meshes built again in the other form.
        bool needConvex = dynamic && !now.convex && cr->collider->ShapeType() == ColliderShape::Mesh;
        // An unchanged shape is reused, which matters for large meshes when only a neighbour on
        // the same actor changed.
        if (cr->shapeDirty || !cr->shape || scale != cr->builtScale || !(now == cr->params) ||
            needConvex != cr->builtConvexFallback) {
            BuildColliderShape(cr, scale, needConvex);
        }
        cr->trigger = cr->collider->isTrigger;
        // Places the shape in the actor's frame: first the scaled centre within the collider's
        // node, then that node under the actor. The centre of volume goes through the same node
        // transform.
        cr->local = cr->nodeRel * cr->offset;
        cr->volumeCenter = FromBt(cr->nodeRel * ToBt(cr->offsetVolumeCenter));
    }

    // Centre of mass: the override, else the volume-weighted centre of the colliders
    // (triggers included, so turning a collider into a trigger does not move it).
    float total = 0;
    Vec3 sum(0);
    int withShape = 0;
    for (ColliderRec* cr : a->colliders) {
        if (!cr->shape) continue;
        ++withShape;
        total += cr->volume;
        sum += cr->volumeCenter * cr->volume;
    }
    if (a->comOverridden) {
        // The override is given in the node's own units while Bullet works in scaled ones: (0, 1,
        // 0) on a node scaled by 2 becomes (0, 2, 0).
        a->com = a->comOverride * a->lossyScale;
    } else if (total > 0) {
        // Volumes 1 at x = 0 and 3 at x = 2 give (0 * 1 + 2 * 3) / 4 = 1.5.
        a->com = sum / total;
    } else if (withShape > 0) {
        // Shapes without volume carry no weight, so their centres are averaged equally and the
        // division by zero is avoided.
        Vec3 avg(0);
        for (ColliderRec* cr : a->colliders)
            if (cr->shape) avg += cr->volumeCenter;
        a->com = avg / static_cast<float>(withShape);
    } else {
        a->com = Vec3(0);
    }
    a->toCom = btTransform(btQuaternion::getIdentity(), ToBt(a->com));
    a->inertiaUnit = UnitInertia(a->colliders, a->com);

    // Parts: solids in the main body; triggers there too when all are triggers, else
    // in a follower body.
    std::vector<ColliderRec*> solids, triggers;
    for (ColliderRec* cr : a->colliders) {
        if (!cr->shape) continue;
        (cr->trigger ? triggers : solids).push_back(cr);
    }
    // With no solids, the triggers take the main body and the list is cleared, so no follower is
    // made. An actor without any shape also lands here and gets a main part that does not count as
    // a trigger.
    if (solids.empty()) {
        BuildPart(a, a->main, triggers, !triggers.empty());
        triggers.clear();
    } else {
        BuildPart(a, a->main, solids, false);
    }
    if (!triggers.empty()) {
        BuildPart(a, a->follower, triggers, true);
    } else if (a->follower.body) {
        // BuildActor has already taken this body out of the world. The body goes before the
        // compound shape it points to.
        a->follower.body.reset();
        a->follower.compound.reset();
        a->follower.colliders.clear();
    }
    for (ColliderRec* cr : a->colliders) {
        if (!cr->shape) {
            cr->part = nullptr;
            cr->childIndex = -1;
        }
    }
}

void Simulation::BuildPart(ActorRec* a, PartRec& part, std::vector<ColliderRec*>& members, bool trigger) {
    part.actor = a;
    part.colliders = members;
    part.trigger = trigger;
    part.indexByGeometry = false;
    // A Bullet body has its origin at the centre of mass, so each child shape is shifted back by
    // that amount.
    btTransform toCom(btQuaternion::getIdentity(), ToBt(-a->com));
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    if (members.empty()) {
        shape = emptyShape_.get();
    } else if (members.size() == 1 && IsIdentity(toCom * members[0]->local)) {
        // A lone box centred at (0, 1, 0) has its centre of mass there too, so the two shifts
        // cancel and the shape serves directly. That keeps it convex for the sweep set up in
        // BuildActor; a turned child collider or an overridden centre of mass needs the compound.
        shape = members[0]->shape.get();
    } else {
        // The first argument turns on Bullet's bounding tree over the children, here from nine
        // members up; below that the children are simply tested one by one.
        compound = std::make_unique<btCompoundShape>(members.size() > 8, static_cast<int>(members.size()));
        for (ColliderRec* cr : members) compound->addChildShape(toCom * cr->local, cr->shape.get());
        shape = compound.get();
    }
    for (size_t i = 0; i < members.size(); ++i) {
        members[i]->part = &part;
        members[i]->childIndex = static_cast<int>(i);
        if (members.size() > 1 && members[i]->collider->ShapeType() == ColliderShape::Mesh) part.indexByGeometry = true;
    }
    if (!part.body) {
        // Mass zero is a placeholder until ApplyMass runs. No motion state is given, which is also
        // what lets SteppedWorld use its cached turn.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape, btVector3(0, 0, 0));
        part.body = std::make_unique<btRigidBody>(info);
        // The address stays good because the part sits inside an ActorRec on the heap, which does
        // not move when actors_ grows.
        part.body->setUserPointer(&part);
        // Keeps Bullet from giving the body the world's gravity on insertion or when that gravity
        // changes. ApplyGravity sets it per body, so useGravity = false holds.
        part.body->setFlags(part.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    } else {
        // The body object is reused across rebuilds, which preserves its velocity.
        part.body->setCollisionShape(shape);
    }
    part.compound = std::move(compound);  // the old compound goes only after the body let go of it
}

void Simulation::ApplyKindFlags(ActorRec* a, PartRec& part, bool isFollower) {
    btRigidBody* body = part.body.get();
    // Clears the three flags this function controls and leaves the rest. The follower of a dynamic
    // actor becomes kinematic: the solver does not move it, and WriteBack carries it along.
    int flags =
        body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (a->kind == ActorKind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    else if (a->kind == ActorKind::Kinematic || isFollower) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (part.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    if (a->kind == ActorKind::Dynamic && !isFollower) {
        // The forced variant is needed because Bullet's ordinary setter refuses to leave
        // DISABLE_DEACTIVATION, the state a formerly kinematic body is in.
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
    } else if (a->kind != ActorKind::Static) {
        // A sleeping kinematic body gets no velocity and misses sleeping bodies.
        body->forceActivationState(DISABLE_DEACTIVATION);
    }
}

void Simulation::ApplyMass(ActorRec* a) {
    btRigidBody* body = a->main.body.get();
    if (a->kind == ActorKind::Dynamic) {
        // The inertia is stored per unit mass, so a new mass needs only this product and no new
        // shapes.
        body->setMassProps(a->mass, a->inertiaUnit * a->mass);
    } else {
        body->setMassProps(0, btVector3(0, 0, 0));
    }
    body->updateInertiaTensor();
    if (a->follower.body) {
        a->follower.body->setMassProps(0, btVector3(0, 0, 0));
        a->follower.body->updateInertiaTensor();
    }
}

void Simulation::ApplyDamping(ActorRec* a) {
    a->main.body->setDamping(MapDrag(a->drag, stepDt_), MapDrag(a->angularDrag, stepDt_));
    // Remembers the step length used, so SettingsChanged notices when the mapping no longer fits.
    a->dampingDt = stepDt_;
}

void Simulation::ApplyGravity(ActorRec* a) {
    a->main.body->setGravity(a->useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
}

void Simulation::ApplyFactors(ActorRec* a) {
    const int c = a->constraints;
    btRigidBody* body = a->main.body.get();
    // The factors block impulses and forces along frozen axes but leave an existing velocity
    // alone; ClampVelocities removes that part.
    body->setLinearFactor(
        btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1, (c & kFreezePositionZ) ? 0 : 1));
    body->setAngularFactor(
        btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1, (c & kFreezeRotationZ) ? 0 : 1));
}

void Simulation::AddPart(PartRec& part) {
    if (part.inWorld || !part.body) return;
    // The group and mask have no say here, as PairFilter replaces Bullet's test of them. The
    // inWorld flag keeps a part from being added or removed twice.
    world_->addRigidBody(part.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    part.inWorld = true;
}

void Simulation::RemovePart(PartRec& part) {
    if (!part.inWorld) return;
    world_->removeRigidBody(part.body.get());
    part.inWorld = false;
}

void Simulation::RemoveActorFromWorld(ActorRec* a) {
    if (!a->main.inWorld && !a->follower.inWorld) return;
    // Comes before the removal, while the touching table still tells who rests on this actor.
    WakeTouching(a);
    RemovePart(a->follower);
    RemovePart(a->main);
}

void Simulation::WakeTouching(const ActorRec* a) {
    for (const TouchPair& p : touching_) {
        // The partner may have no actor at the moment, or a static or kinematic one; Wake ignores
        // all of these.
        if (p.a->actor == a) Wake(p.b->actor);
        else if (p.b->actor == a) Wake(p.a->actor);
    }
}

void Simulation::DestroyActor(ActorRec* a) {
    if (a->removed) return;
    // Works on a copy, so dropping a constraint may change the actor's own list without disturbing
    // the loop.
    std::vector<JointRec*> joints = a->joints;
    for (JointRec* j : joints) {
        DropConstraint(j);
        j->dirty = true;
    }
    if (!joints.empty()) jointsDirty_ = true;
    RemoveActorFromWorld(a);
    for (ColliderRec* cr : a->colliders) {
        cr->actor = nullptr;
        cr->part = nullptr;
        cr->childIndex = -1;
        // Colliders outlive their actor and queue for a new one. The check keeps a collider from
        // entering the list twice.
        if (!cr->pending) {
            cr->pending = true;
            pending_.push_back(cr);
        }
    }
    a->colliders.clear();
    // Without this, StaticActorFor would go on returning the removed record for this object.
    if (!a->rigidbody) staticActors_.erase(a->object);
    a->main.body.reset();
    a->main.compound.reset();
    a->main.colliders.clear();
    a->follower.body.reset();
    a->follower.compound.reset();
    a->follower.colliders.clear();
    // The record is only marked, since a caller may be walking actors_ by index or still hold this
    // pointer. CompactActors frees it later.
    a->removed = true;
    actorsRemoved_ = true;
    structureDirty_ = true;
}

void Simulation::CompactActors() {
    // Sync can get here through SyncActor, ApplySettings and FlushStructure while it walks the
    // list. Erasing then would shift the indices and free records in use, so it waits until the
    // walk is over.
    if (!actorsRemoved_ || walking_ > 0) return;
    actorsRemoved_ = false;
    actors_.erase(std::remove_if(actors_.begin(), actors_.end(), [](const auto& a) { return a->removed; }),
                  actors_.end());
}

// ---- settings -------------------------------------------------------------------------

bool Simulation::SettingsChanged(const ActorRec* a) const {
    const Rigidbody* rb = a->rigidbody;
    if (!rb) return false;
    return rb->mass != a->mass || rb->drag != a->drag || rb->angularDrag != a->angularDrag ||
           rb->useGravity != a->useGravity || rb->isKinematic != a->isKinematic || rb->constraints != a->constraints ||
           rb->maxAngularVelocity != a->maxAngularVelocity || rb->centerOfMassOverridden != a->comOverridden ||
           (rb->centerOfMassOverridden && rb->centerOfMass != a->comOverride) ||
           // Only a dynamic body has damping mapped for a step; a kinematic one never
           // records a step, and must not read as changed at every sync.
           (a->kind == ActorKind::Dynamic && a->dampingDt != stepDt_);
}

void Simulation::ApplySettings(ActorRec* a) {
    Rigidbody* rb = a->rigidbody;
    if (!rb || a->removed) return;
    // Nothing to apply to yet: BuildActor reads all settings from the component when it builds the
    // body.
    if (!a->built) {
        structureDirty_ = true;
        return;
    }
    if (rb->isKinematic != a->isKinematic || rb->centerOfMassOverridden != a->comOverridden ||
        (rb->centerOfMassOverridden && rb->centerOfMass != a->comOverride)) {
        // Kind or centre of mass: rebuild now, so later calls in this frame see it.
        a->rebuild = true;
        structureDirty_ = true;
        FlushStructure();
        return;
    }
    const float mass = rb->mass > 1e-7f ? rb->mass : 1e-7f;
    const bool dynamic = a->kind == ActorKind::Dynamic;
    // For a kinematic body the values are recorded but not applied. BuildActor applies them when
    // the body turns dynamic.
    if (mass != a->mass) {
        a->mass = mass;
        if (dynamic) ApplyMass(a);
    }
    if (rb->drag != a->drag || rb->angularDrag != a->angularDrag || a->dampingDt != stepDt_) {
        a->drag = rb->drag;
        a->angularDrag = rb->angularDrag;
        if (dynamic) ApplyDamping(a);
    }
    if (rb->useGravity != a->useGravity) {
        a->useGravity = rb->useGravity;
        if (dynamic) ApplyGravity(a);
    }
    if (rb->constraints != a->constraints) {
        a->constraints = rb->constraints;
        if (dynamic) ApplyFactors(a);
    }
    a->maxAngularVelocity = rb->maxAngularVelocity;
    if (dynamic) {
        ClampVelocities(a);
        // A sleeping body would not react to its new settings. The argument also restarts Bullet's
        // countdown to sleep.
        a->main.body->activate(true);
    } else {
        // Frozen axes hold for the velocity kept while kinematic too.
        a->keptLinear = FreezeLinear(a->keptLinear, a->constraints);
        a->keptAngular = FreezeAngular(a->keptAngular, a->constraints);
    }
}

void Simulation::Wake(ActorRec* a) {
    if (a && a->built && a->kind == ActorKind::Dynamic) a->main.body->activate(true);
}

void Simulation::SetGravity(const Vec3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    for (auto& a : actors_) {
        if (a->removed || !a->built || a->kind != ActorKind::Dynamic) continue;
        ApplyGravity(a.get());
        // Bodies asleep under the old gravity would otherwise stay where they are, even if the new
        // one pulls them away.
        a->main.body->activate(true);
    }
}

void Simulation::ClampVelocities(ActorRec* a) {
    btRigidBody* body = a->main.body.get();
    const int c = a->constraints;
    if (c & kFreezePosition) {
        btVector3 v = body->getLinearVelocity();
        body->setLinearVelocity(ToBt(FreezeLinear(FromBt(v), c)));
    }
    btVector3 w = body->getAngularVelocity();
    if (c & kFreezeRotation) w = ToBt(FreezeAngular(FromBt(w), c));
    const float maxW = a->maxAngularVelocity;
    // A negative limit means no limit, and zero stops all rotation.
    if (maxW >= 0) {
        float len2 = w.length2();
        // Squares are compared first, so the root is taken only when needed. A spin of 14 with a
        // limit of 7 is scaled by 7 / 14 = 0.5, keeping its axis.
        if (len2 > maxW * maxW) w *= maxW / std::sqrt(len2);
    }
    body->setAngularVelocity(w);
}

// ---- transforms -------------------------------------------------------------------------

btTransform Simulation::NodePose(const SceneObject* object) const {
    const Transform* t = object->GetTransform();
    return btTransform(ToBt(t->Rotation()), ToBt(t->Position()));
}

// A node at (10, 0, 0) without rotation and a centre of mass of (0, 1, 0) put the body at (10, 1,
// 0). WriteBack does the reverse.
btTransform Simulation::BodyPose(const ActorRec* a, const btTransform& node) const { return node * a->toCom; }

void Simulation::PlaceParts(ActorRec* a, bool teleport) {
    btTransform pose = BodyPose(a, a->nodePose);
    for (PartRec* part : {&a->main, &a->follower}) {
        btRigidBody* body = part->body.get();
        if (!body) continue;
        body->setWorldTransform(pose);
        // A kinematic body keeps its interpolation pose for a move: Bullet derives its
        // velocity from the difference over the step.
        if (teleport || part == &a->follower) body->setInterpolationWorldTransform(pose);
        if (part->inWorld && !stepFollows_) world_->updateSingleAabb(body);
    }
}

bool Simulation::ColliderParamsChanged(const ColliderRec* cr) const {
    return cr->collider->isTrigger != cr->trigger || !ColliderParamsMatch(cr->collider, cr->params);
}

void Simulation::SyncActor(ActorRec* a, bool smooth) {
    // May rebuild the actor on the spot through FlushStructure, so the actor's state is checked
    // again on the next line.
    if (a->rigidbody && checkSettings_ && SettingsChanged(a)) ApplySettings(a);
    if (a->removed || !a->built) return;
    if (a->object->Layer() != a->layer) {
        // Shapes stay as they are on a layer change; the body only has to pass the pair filter
        // again under its new layer.
        a->readd = true;
        structureDirty_ = true;
    }
    Transform* t = a->object->GetTransform();
    if (checkSettings_) {
        for (ColliderRec* cr : a->colliders) {
            if (ColliderParamsChanged(cr)) {
                a->rebuild = true;
                structureDirty_ = true;
            }
        }
    }
    if (a->hasChildColliders) {
        for (ColliderRec* cr : a->colliders) {
            Transform* ct = cr->collider->GetTransform();
            if (ct == t || ct->ChangeStamp() == cr->stamp) continue;
            // Every change of the actor node (or above) reaches the collider node as
            // well; when its stamp moved by exactly as much, nothing between them
            // changed and its place under the body stands. Only the scale can differ
            // then (an ancestor's), as the full check below would also find.
            const bool onlyActorMoved = ct->ChangeStamp() - cr->stamp == t->ChangeStamp() - cr->actorStamp;
            // Updated only after the comparison above has used the old values. If the collider's
            // stamp went from 12 to 15 and the actor's from 7 to 10, both moved by 3 and only the
            // actor or something above it changed.
            cr->stamp = ct->ChangeStamp();
            cr->actorStamp = t->ChangeStamp();
            if (onlyActorMoved) {
                if (AbsVec(ct->LossyScale()) != cr->builtScale) {
                    a->rebuild = true;
                    structureDirty_ = true;
                }
                continue;
            }
            // Reparented, moved or scaled under the body: recompute its place. The
            // relative pose comes from local values only, so the body's own motion
            // never looks like a change.
            if (!ct->IsChildOf(t) || !(RelativePose(t, ct, a->lossyScale) == cr->nodeRel) ||
                AbsVec(ct->LossyScale()) != cr->builtScale) {
                if (!ct->IsChildOf(t)) {
                    // It may belong to another actor now.
                    Detach(cr);
                    cr->pending = true;
                    pending_.push_back(cr);
                    // Detach has just erased an element of the list being walked, so the work
                    // starts over. Each restart has one collider fewer, so it ends; a static actor
                    // left empty is marked removed and returns at the top.
                    return SyncActor(a, smooth);
                }
                a->rebuild = true;
                structureDirty_ = true;
            }
        }
    }
    // The usual way out for actors that did not move: one comparison and no matrix work.
    if (t->ChangeStamp() == a->stamp) return;
    a->stamp = t->ChangeStamp();
    if (AbsVec(t->LossyScale()) != a->lossyScale) {
        a->rebuild = true;
        structureDirty_ = true;
        // The rebuild reads the pose again and places the body itself, so there is nothing more to
        // do here.
        return;
    }
    btTransform pose = NodePose(a->object);
    if (pose == a->nodePose) return;
    a->nodePose = pose;
    // Only a kinematic body can move smoothly, and then its old interpolation pose is kept so
    // Bullet can derive a velocity. Everything else is teleported.
    const bool move = a->kind == ActorKind::Kinematic && (smooth || a->smoothNext);
    a->smoothNext = false;
    PlaceParts(a, !move);
    if (a->kind == ActorKind::Dynamic) {
        a->main.body->activate(true);
    } else {
        // A moved static or kinematic actor can pull on joined bodies or slip from under resting
        // ones. Sleeping bodies would not notice, so both groups are woken.
        for (JointRec* j : a->joints) {
            Wake(j->a);
            Wake(j->b);
        }
        WakeTouching(a);
    }
}

void Simulation::Sync(bool smooth) {
    // The first flush builds what was registered since the last sync; the second, after the walk,
    // carries out the rebuilds that SyncActor only marked.
    FlushStructure();
    ++walking_;
    for (size_t i = 0; i < actors_.size(); ++i) {
        ActorRec* a = actors_[i].get();
        if (!a->removed && a->built) SyncActor(a, smooth);
    }
    --walking_;
    FlushStructure();
    CompactActors();
}

void Simulation::RefreshBounds() {
    // Bullet's bounds of a moving body span the step's motion, but a follower is
    // moved after the step: a query would look for it where it was.
    if (!aabbsStale_) return;
    // Cleared first, so several queries between two steps pay for this pass once.
    aabbsStale_ = false;
    for (auto& a : actors_) {
        if (a->removed || a->kind != ActorKind::Dynamic || !a->follower.inWorld) continue;
        world_->updateSingleAabb(a->follower.body.get());
    }
}

ActorRec* Simulation::ReadyBody(const Rigidbody* rb) {
    auto* a = static_cast<ActorRec*>(rb->internal);
    if (!a) return nullptr;
    FlushStructure();
    if (a->removed || !a->built) return nullptr;
    // Inside the fixed step a kinematic pose change counts as a move, outside it as a teleport,
    // matching what Sync does in FixedStep and PreFrame.
    SyncActor(a, owner_->GetClock().inFixedStep);
    FlushStructure();
    return a->removed || !a->built ? nullptr : a;
}

void Simulation::WriteBack(ActorRec* a) {
    const btTransform& body = a->main.body->getWorldTransform();
    // Undoes the shift by the centre of mass: a body at (10, 1, 0) with com (0, 1, 0) and no
    // rotation gives a node at (10, 0, 0).
    btTransform node = body * btTransform(btQuaternion::getIdentity(), ToBt(-a->com));
    if (a->follower.body) {
        // The follower takes the pose reached by this step, so during a step the actor's triggers
        // stand where the body was at the step's start.
        a->follower.body->setWorldTransform(body);
        a->follower.body->setInterpolationWorldTransform(body);
    }
    // A body that did not move leaves its Transform alone, so the change stamps of its node and
    // children stay the same.
    if (node == a->nodePose) return;
    a->nodePose = node;
    Transform* t = a->object->GetTransform();
    t->SetPositionAndRotation(FromBt(node.getOrigin()), FromBt(node.getRotation()));
    // Our own write is not a change made by code.
    a->stamp = t->ChangeStamp();
    if (a->hasChildColliders) {
        for (ColliderRec* cr : a->colliders) {
            // The write above also moved the stamps of the child colliders. Taking them over here
            // spares SyncActor a check of every child after each step.
            cr->stamp = cr->collider->GetTransform()->ChangeStamp();
            cr->actorStamp = a->stamp;
        }
    }
}

// ---- the step -------------------------------------------------------------------------------

void Simulation::PreFrame() {
    // Changes made since the last step outside the fixed-step phase are teleports.
    Sync(false);
}

void Simulation::FixedStep(float dt) {
    // Zero, negative and NaN steps are all refused, before stepDt_ can take on the value.
    if (!(dt > 0)) return;
    // Must compare with the old stepDt_ before the next line overwrites it.
    checkSettings_ = dt != stepDt_;
    stepDt_ = dt;
    stepFollows_ = true;
    Sync(true);
    stepFollows_ = false;
    checkSettings_ = true;
    for (size_t i = 0; i < actors_.size(); ++i) {
        ActorRec* a = actors_[i].get();
        if (a->removed || !a->built) continue;
        // Velocities changed since the last step may break the limits. Clamping comes before the
        // record is taken, so collision messages report the speed the step really starts with.
        if (a->kind == ActorKind::Dynamic) ClampVelocities(a);
        a->preLinear = FromBt(a->main.body->getLinearVelocity());
        a->stepped = true;
    }
    // With the same value for the elapsed time and the fixed step, Bullet runs exactly one substep
    // and carries no remainder over.
    world_->stepSimulation(dt, 1, dt);
    aabbsStale_ = true;
    for (size_t i = 0; i < actors_.size(); ++i) {
        ActorRec* a = actors_[i].get();
        if (a->removed || !a->built || a->kind != ActorKind::Dynamic) continue;
        // Sleeping bodies have not moved, so their Transforms need no write.
        if (!a->main.body->isActive()) continue;
        ClampVelocities(a);
        WriteBack(a);
    }
    // Contacts are scanned after all poses are written back, and messages go out last, so
    // receivers see every object at its final place for this step.
    ScanContacts();
    DeliverEvents();
}

}  // namespace physics_detail

// ---- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(World* world) {
    if (!world) return nullptr;
    PhysicsWorld* p = world->GetOrCreateSystem<PhysicsWorld>();
    if (!p->sim_) {
        // The simulation is stored before the scene settings are applied, so a nested call of Of
        // finds it and does not start over.
        p->sim_ = std::make_unique<physics_detail::Simulation>(world);
        // Physics made after the scene loaded still takes the scene's settings.
        if (world == World::Current()) p->OnSceneLoaded();
    }
    return p;
}

PhysicsWorld* PhysicsWorld::Current() { return Of(World::Current()); }

void PhysicsWorld::PreFrame() {
    if (sim_) sim_->PreFrame();
}

void PhysicsWorld::OnSceneLoaded() {
    const Json& settings = World::Current()->SceneSettings();
    if (!settings.is_object() || !settings.contains("physics")) return;
    const Json& p = settings["physics"];
    if (p.contains("layers") && p["layers"].is_object()) {
        // JSON object keys are strings, so the layer number is parsed from the key: an entry "8":
        // "Enemy" names layer 8. A bad entry is reported and the rest still count.
        for (const auto& [index, name] : p["layers"].items()) {
            auto layer = ParseInt(index);
            if (layer && name.is_string()) Physics::SetLayerName(static_cast<int>(*layer), name.get<std::string>());
            else Log::Warning("scene physics settings: bad layer entry " + index);
        }
    }
    if (p.contains("ignore") && p["ignore"].is_array()) {
        for (const Json& pair : p["ignore"]) {
            // Anything but an array of two yields no values. [3, 9] turns off collisions between
            // layers 3 and 9, while [3] and [3, 40] are reported and skipped.
            const std::optional<int> a = pair.is_array() && pair.size() == 2 ? WholeNumber<int>(pair[0]) : std::nullopt;
            const std::optional<int> b = pair.is_array() && pair.size() == 2 ? WholeNumber<int>(pair[1]) : std::nullopt;
            if (a && b && *a >= 0 && *a <= 31 && *b >= 0 && *b <= 31) {
                Physics::IgnoreLayerCollision(*a, *b);
            } else {
                Log::Warning("scene physics settings: an ignore entry must be [layerA, layerB], layers 0 to 31");
            }
        }
    }
    if (p.contains("gravity")) Physics::SetGravity(p["gravity"].get<Vec3>());
}

void PhysicsWorld::FixedStep(float dt) {
    if (sim_) sim_->FixedStep(dt);
}

// Counts Bullet bodies, not Rigidbodies: static actors are included, and an actor with both solids
// and triggers counts twice. Without a simulation the answer is 0.
int PhysicsWorld::BodyCount() const { return sim_ ? sim_->BodyCount() : 0; }
int PhysicsWorld::TouchingPairCount() const { return sim_ ? sim_->TouchingPairCount() : 0; }

}  // namespace eng
