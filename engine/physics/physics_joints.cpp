// Fixed joints: the relative placement taken at connection, and the Bullet
// constraint made whenever both bodies exist and one of them is dynamic.

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/internal/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace eng {
namespace physics_detail {

// Joints are kept as JointRecs that live from AddJoint to RemoveJoint, while the Bullet constraint
// inside one comes and goes. ConnectJoint records the relative placement and marks the record
// dirty; ReconcileJoints later compares each record with the present bodies and makes, keeps or
// drops its constraint. While a constraint exists, both actors list the joint in their joints, and
// DropConstraint undoes both sides together.
ActorRec* Simulation::OwnActorOf(const FixedJoint* j) const {
    auto* rb = j->GetSceneObject()->GetComponent<Rigidbody>();
    return rb ? static_cast<ActorRec*>(rb->internal) : nullptr;
}

void Simulation::AddJoint(FixedJoint* j) {
    // A second call for the same joint changes nothing.
    if (j->internal) return;
    auto owned = std::make_unique<JointRec>();
    owned->joint = j;
    j->internal = owned.get();
    joints_.push_back(std::move(owned));
    // Without a connected body there is no placement to record yet; hasRelative then holds the
    // constraint back until ConnectJoint runs with one.
    if (j->connectedBody) ConnectJoint(j);
    jointsDirty_ = true;
}

void Simulation::RemoveJoint(FixedJoint* j) {
    auto* jr = static_cast<JointRec*>(j->internal);
    if (!jr) return;
    // Must come before the erase: the world and the actors hold raw pointers to the constraint and
    // the record.
    DropConstraint(jr);
    j->internal = nullptr;
    joints_.erase(std::remove_if(joints_.begin(), joints_.end(), [jr](const auto& p) { return p.get() == jr; }),
                  joints_.end());
}

// Also serves for reconnecting: the old constraint goes first, and a null connectedBody leaves the
// joint idle.
void Simulation::ConnectJoint(FixedJoint* j) {
    auto* jr = static_cast<JointRec*>(j->internal);
    if (!jr) return;
    DropConstraint(jr);
    Rigidbody* other = j->connectedBody.Get();
    jr->hasRelative = other != nullptr;
    if (other) {
        // The placement at connection time, from the Transforms (code may have moved
        // either object this frame).
        btTransform own = NodePose(j->GetSceneObject());
        btTransform connected = NodePose(other->GetSceneObject());
        // The connected body's pose as seen from the joint's object: own at x = 1 and connected at
        // x = 3, both unrotated, give an offset of 2 along x.
        jr->relative = own.inverse() * connected;
        jr->anchorWorld = connected;
    }
    jr->dirty = true;
    jointsDirty_ = true;
}

// Order matters: the constraint leaves the world before it is freed, and a and b are woken before
// they are cleared.
void Simulation::DropConstraint(JointRec* j) {
    if (!j->constraint) return;
    world_->removeConstraint(j->constraint.get());
    for (ActorRec* a : {j->a, j->b}) {
        if (a) a->joints.erase(std::remove(a->joints.begin(), a->joints.end(), j), a->joints.end());
    }
    Wake(j->a);
    Wake(j->b);
    j->constraint.reset();
    j->a = nullptr;
    j->b = nullptr;
}

void Simulation::ReconcileJoints() {
    jointsDirty_ = false;
    for (auto& j : joints_) ReconcileJoint(j.get());
}

void Simulation::ReconcileJoint(JointRec* j) {
    FixedJoint* fj = j->joint;
    Rigidbody* other = fj->connectedBody.Get();
    ActorRec* b = other ? static_cast<ActorRec*>(other->internal) : nullptr;
    auto* ownBody = fj->GetSceneObject()->GetComponent<Rigidbody>();
    ActorRec* a = ownBody ? static_cast<ActorRec*>(ownBody->internal) : nullptr;
    // a != b rules out a joint from a body to itself. An a of null is allowed here and means a
    // joint to the world.
    bool want = j->hasRelative && b && b->built && !b->removed && a != b;
    // An object that has a Rigidbody waits for its actor to be built, and is not pinned to the
    // world meanwhile.
    if (ownBody && (!a || !a->built || a->removed)) want = false;
    // Two bodies of infinite mass cannot be solved: no constraint until one is dynamic.
    if (want) want = (a && a->kind == ActorKind::Dynamic) || b->kind == ActorKind::Dynamic;
    // An unchanged joint keeps its constraint; a new placement or a rebuilt actor forces a new
    // one.
    if (j->constraint && (!want || j->dirty || j->a != a || j->b != b)) DropConstraint(j);
    j->dirty = false;
    if (!want || j->constraint) return;

    // Bullet places a body by its centre of mass, so the frames must be shifted by com. With B's
    // frame as identity, frameA is B's centre of mass as seen from A's.
    btTransform comB(btQuaternion::getIdentity(), ToBt(b->com));
    btTransform frameA;
    btRigidBody* bodyA;
    if (a) {
        btTransform comA(btQuaternion::getIdentity(), ToBt(a->com));
        frameA = comA.inverse() * j->relative * comB;
        bodyA = a->main.body.get();
    } else {
        // No own body: Bullet's shared fixed body stands in, and frameA is a world pose.
        frameA = j->anchorWorld * comB;
        bodyA = &btTypedConstraint::getFixedBody();
    }
    j->constraint = std::make_unique<btFixedConstraint>(*bodyA, *b->main.body, frameA, btTransform::getIdentity());
    world_->addConstraint(j->constraint.get(), true);
    j->a = a;
    j->b = b;
    if (a) a->joints.push_back(j);
    b->joints.push_back(j);
    // Linked bodies stop colliding, but their old manifold would stay with stale
    // points: drop it so the pair reads as separated.
    if (a) {
        btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
        for (PartRec* pa : {&a->main, &a->follower}) {
            for (PartRec* pb : {&b->main, &b->follower}) {
                // A part outside the world has no broadphase handle to look up.
                if (!pa->inWorld || !pb->inWorld) continue;
                btBroadphasePair* pair =
                    cache->findPair(pa->body->getBroadphaseHandle(), pb->body->getBroadphaseHandle());
                if (pair) cache->cleanOverlappingPair(*pair, dispatcher_.get());
            }
        }
    }
    Wake(a);
    Wake(b);
}

}  // namespace physics_detail
}  // namespace eng
