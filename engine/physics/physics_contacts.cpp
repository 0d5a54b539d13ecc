// Contacts: after each step the touching collider pairs are read from Bullet's
// manifolds, compared with the previous step's, and the enter/exit messages are
// delivered to the objects concerned.

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace eng {
namespace physics_detail {
namespace {

/// Points closer than this count as touching. Resting contacts sit at small negative
/// distances; points with a larger positive distance are only Bullet's early notice.
constexpr float kTouchDistance = 0.005f;
/// Per-point impulses below this (N·s) are solver residue, not a push: a body laid
/// exactly on another picks up about 1e-6.
constexpr float kImpulseNoise = 1e-5f;

// Orders pairs by idA, then idB, then kind. Both touching_ and the sorted stepPairs_ follow this
// order, and the comparison at the end of ScanContacts walks the two lists side by side on the
// strength of it. Example: (1,5) comes before (3,4), because the first id decides.
bool KeyLess(uint64_t a0, uint64_t b0, PairKind k0, uint64_t a1, uint64_t b1, PairKind k1) {
    if (a0 != a1) return a0 < a1;
    if (b0 != b1) return b0 < b1;
    return k0 < k1;
}

// A template so that a StepPair can be compared with another StepPair or with a TouchPair.
template <class P, class Q>
bool SameKey(const P& p, const Q& q) {
    return p.idA == q.idA && p.idB == q.idB && p.kind == q.kind;
}

float DistanceToAabb(const btVector3& p, const btVector3& mn, const btVector3& mx) {
    btVector3 d(std::max({mn.x() - p.x(), 0.0f, p.x() - mx.x()}), std::max({mn.y() - p.y(), 0.0f, p.y() - mx.y()}),
                std::max({mn.z() - p.z(), 0.0f, p.z() - mx.z()}));
    return d.length2();
}

}  // namespace

// Finds which collider of a part was hit. This relies on colliders[i] belonging to child i of the
// compound. The result is null when the part has no colliders, and localPoint must be in the
// part's own space.
ColliderRec* Simulation::ColliderAt(const PartRec* part, int childIndex, const btVector3& localPoint) const {
    const int n = static_cast<int>(part->colliders.size());
    if (n == 0) return nullptr;
    if (n == 1 || !part->compound) return part->colliders[0];
    if (!part->indexByGeometry && childIndex >= 0 && childIndex < n) return part->colliders[childIndex];
    // A mesh child reports triangle indices in place of child indices: take the child
    // whose bounds hold the point (or lie nearest to it).
    int best = 0;
    float bestDistance = 1e30f;
    // Bounded by both counts, so a collider list and a compound of different length cannot be
    // indexed past their end.
    for (int i = 0; i < n && i < part->compound->getNumChildShapes(); ++i) {
        btVector3 mn, mx;
        part->compound->getChildShape(i)->getAabb(part->compound->getChildTransform(i), mn, mx);
        float d = DistanceToAabb(localPoint, mn, mx);
        // Strictly smaller, so where child bounds overlap and several give 0, the lowest index
        // wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return part->colliders[best];
}

// Rebuilds stepPairs_ from the manifolds, sorts and merges it, then walks it against touching_ to
// queue enters and exits. Nothing is delivered here; DeliverEvents sends the queue later.
void Simulation::ScanContacts() {
    stepPairs_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        // Bullet keeps a manifold while two bounding boxes overlap, even with no contact point in
        // it.
        if (count == 0) continue;
        auto* p0 = static_cast<const PartRec*>(m->getBody0()->getUserPointer());
        auto* p1 = static_cast<const PartRec*>(m->getBody1()->getUserPointer());
        if (!p0 || !p1) continue;
        // Impulses of pairs without contact response are stale.
        const bool response = !p0->trigger && !p1->trigger;
        // Pairs added from here on belong to this manifold. The search below covers just these;
        // repeats across manifolds are merged after the sort.
        const size_t first = stepPairs_.size();
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderRec* c0 = ColliderAt(p0, pt.m_index0, pt.m_localPointA);
            ColliderRec* c1 = ColliderAt(p1, pt.m_index1, pt.m_localPointB);
            if (!c0 || !c1 || c0 == c1) continue;
            const float distance = pt.getDistance();
            float impulse = response ? pt.getAppliedImpulse() : 0.0f;
            if (impulse < kImpulseNoise) impulse = 0;
            // A point beyond the touch distance still counts if the solver pushed there: distance
            // 0.02 with impulse 0.3 touches, distance 0.02 with impulse 0 does not.
            const bool touch = distance <= kTouchDistance || impulse > 0;
            // The lower id becomes a, so a pair keeps one key whichever way round Bullet lists the
            // bodies.
            const bool flip = c0->id > c1->id;
            ColliderRec* a = flip ? c1 : c0;
            ColliderRec* b = flip ? c0 : c1;
            const PairKind kind = (a->trigger || b->trigger) ? PairKind::Trigger : PairKind::Collision;
            // Bullet's normal points from body 1 to body 0; ours from b towards a.
            const btVector3 normal = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            // Looked up afresh for each point, since emplace_back may move the elements and leave
            // an older pointer dangling.
            StepPair* sp = nullptr;
            for (size_t e = first; e < stepPairs_.size(); ++e) {
                if (stepPairs_[e].a == a && stepPairs_[e].b == b && stepPairs_[e].kind == kind) {
                    sp = &stepPairs_[e];
                    break;
                }
            }
            if (!sp) {
                sp = &stepPairs_.emplace_back();
                sp->idA = a->id;
                sp->idB = b->id;
                sp->kind = kind;
                sp->a = a;
                sp->b = b;
                sp->touching = false;
                sp->impulse = Vec3(0);
                // Names the pair's block of kPairPoints entries in stepPoints_. It is stored in
                // the pair because sorting changes the pair's index while its points stay where
                // they are.
                sp->slot = static_cast<int>(stepPairs_.size()) - 1;
                sp->pointCount = 0;
                // Must grow before a reference into stepPoints_ is taken below. Old contents are
                // not cleared; pointCount tells which entries of a block are valid.
                if (stepPoints_.size() < stepPairs_.size() * kPairPoints) {
                    stepPoints_.resize(stepPairs_.size() * kPairPoints * 2);
                }
            }
            sp->touching = sp->touching || touch;
            sp->impulse += FromBt(normal * impulse);
            // Points past kPairPoints are dropped, but their impulse has already been added.
            if (touch && sp->pointCount < kPairPoints) {
                ContactPoint& cp = stepPoints_[sp->slot * kPairPoints + sp->pointCount++];
                // Midway between the two surfaces, so the point does not depend on which collider
                // is a.
                cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                cp.normal = FromBt(normal);
                cp.separation = distance;
            }
        }
    }

    // Stable order by the colliders' creation, then merge what several manifolds
    // reported for one pair.
    std::sort(stepPairs_.begin(), stepPairs_.end(),
              [](const StepPair& x, const StepPair& y) { return KeyLess(x.idA, x.idB, x.kind, y.idA, y.idB, y.kind); });
    size_t w = 0;
    // Compacts in place: w never passes r, so no unread entry is overwritten.
    for (size_t r = 0; r < stepPairs_.size(); ++r) {
        if (w > 0 && SameKey(stepPairs_[w - 1], stepPairs_[r])) {
            StepPair& into = stepPairs_[w - 1];
            const StepPair& from = stepPairs_[r];
            into.touching = into.touching || from.touching;
            into.impulse += from.impulse;
            // Copies between the two blocks until the target block is full.
            for (int k = 0; k < from.pointCount && into.pointCount < kPairPoints; ++k) {
                stepPoints_[into.slot * kPairPoints + into.pointCount++] = stepPoints_[from.slot * kPairPoints + k];
            }
            continue;
        }
        if (w != r) stepPairs_[w] = stepPairs_[r];
        ++w;
    }
    stepPairs_.resize(w);

    // Compare with the previous step.
    nextTouching_.clear();
    // Example: old (1,2), (1,5) and new (1,2), (3,4). (1,2) is in both and goes on, (1,5) sorts
    // first and exits, then (3,4) enters.
    size_t i = 0, j = 0;
    while (i < touching_.size() || j < stepPairs_.size()) {
        // A pair that is near but not touching is treated as absent, so an old contact that has
        // just separated gets its exit.
        if (j < stepPairs_.size() && !stepPairs_[j].touching) {
            ++j;
            continue;
        }
        const bool haveOld = i < touching_.size();
        const bool haveNew = j < stepPairs_.size();
        if (haveOld && haveNew && SameKey(touching_[i], stepPairs_[j])) {
            TouchPair p = touching_[i];
            // Adds up the impulse over the contact's life; QueueExit hands out the sum.
            p.impulse += stepPairs_[j].impulse;
            nextTouching_.push_back(p);
            ++i;
            ++j;
        } else if (haveOld && (!haveNew || KeyLess(touching_[i].idA, touching_[i].idB, touching_[i].kind,
                                                   stepPairs_[j].idA, stepPairs_[j].idB, stepPairs_[j].kind))) {
            QueueExit(touching_[i]);
            ++i;
        } else {
            const StepPair& s = stepPairs_[j];
            TouchPair p;
            p.idA = s.idA;
            p.idB = s.idB;
            p.kind = s.kind;
            p.a = s.a;
            p.b = s.b;
            p.impulse = s.impulse;
            nextTouching_.push_back(p);
            PhysicsEvent& e = events_.emplace_back();
            e.enter = true;
            e.kind = s.kind;
            e.a = Ref<Collider>(s.a->collider);
            e.b = Ref<Collider>(s.b->collider);
            e.impulse = s.impulse;
            // Velocity of a relative to b, taken from preLinear. A collider without an actor
            // counts as at rest.
            e.relativeVelocity =
                (s.a->actor ? s.a->actor->preLinear : Vec3(0)) - (s.b->actor ? s.b->actor->preLinear : Vec3(0));
            // An index, not a pointer, because eventContacts_ can reallocate as later events add
            // points.
            e.contactBegin = static_cast<int>(eventContacts_.size());
            e.contactCount = s.pointCount;
            for (int k = 0; k < s.pointCount; ++k) eventContacts_.push_back(stepPoints_[s.slot * kPairPoints + k]);
            ++j;
        }
    }
    // nextTouching_ was filled in key order, which keeps touching_ sorted for the next step. The
    // swap also reuses both buffers.
    touching_.swap(nextTouching_);
}

// Leaves touching_ alone; the caller has to drop the pair, or it would exit twice.
void Simulation::QueueExit(const TouchPair& p) {
    // An exit carries the impulse summed over the whole contact and no points.
    PhysicsEvent& e = events_.emplace_back();
    e.enter = false;
    e.kind = p.kind;
    e.a = Ref<Collider>(p.a->collider);
    e.b = Ref<Collider>(p.b->collider);
    e.impulse = p.impulse;
    e.relativeVelocity = Vec3(0);
    e.contactBegin = 0;
    e.contactCount = 0;
}

// Has to run while cr and its collider still exist: touching_ holds raw pointers to the record,
// and QueueExit reads the collider through them.
void Simulation::ForgetPairsOf(ColliderRec* cr) {
    // The collider leaves: its pairs end now; the exits go out after the next step
    // (to whoever still exists then).
    size_t w = 0;
    for (size_t r = 0; r < touching_.size(); ++r) {
        const TouchPair& p = touching_[r];
        if (p.a == cr || p.b == cr) {
            // A sleeping body that rested on this collider would otherwise stay asleep with
            // nothing under it.
            Wake((p.a == cr ? p.b : p.a)->actor);
            QueueExit(p);
            continue;
        }
        // Shifting down keeps the key order that ScanContacts needs.
        if (w != r) touching_[w] = touching_[r];
        ++w;
    }
    touching_.resize(w);
}

// A nested call returns at once, so the batch being walked is not disturbed.
void Simulation::DeliverEvents() {
    if (events_.empty() || delivering_) return;
    // Messages raised while delivering (a receiver disabling a collider) wait for the
    // next step.
    deliveryBatch_.swap(events_);
    deliveryContacts_.swap(eventContacts_);
    delivering_ = true;
    for (const PhysicsEvent& e : deliveryBatch_) {
        // Each event goes to a's side first, then to b's.
        DeliverOne(e, true);
        DeliverOne(e, false);
    }
    delivering_ = false;
    deliveryBatch_.clear();
    deliveryContacts_.clear();
}

// Sends one event to one side: the collider's own object, then its rigidbody's object if that is a
// different one. Receivers may destroy things, so objects are held as Ref and looked up again
// before use.
void Simulation::DeliverOne(const PhysicsEvent& e, bool sideA) {
    const Ref<Collider>& selfRef = sideA ? e.a : e.b;
    const Ref<Collider>& otherRef = sideA ? e.b : e.a;
    Collider* self = selfRef.Get();
    if (!self || !otherRef) return;
    SceneObject* own = self->GetSceneObject();
    Rigidbody* body = self->AttachedRigidbody();
    Ref<SceneObject> objects[2] = {
        Ref<SceneObject>(own),
        Ref<SceneObject>(body && body->GetSceneObject() != own ? body->GetSceneObject() : nullptr)};
    const bool collision = e.kind == PairKind::Collision;
    // Looked up once; a Ref, since a receiver may destroy it.
    Ref<Rigidbody> otherBody(collision ? otherRef->AttachedRigidbody() : nullptr);
    if (collision) {
        Collision& c = scratchCollision_;
        // Events are stored as a sees them. For b the vectors are negated: impulse (0,5,0) becomes
        // (0,-5,0).
        const float sign = sideA ? 1.0f : -1.0f;
        c.impulse = e.impulse * sign;
        c.relativeVelocity = e.relativeVelocity * sign;
        c.contacts.clear();
        for (int k = 0; k < e.contactCount; ++k) {
            // A copy, since the other side still needs the stored normal unflipped.
            ContactPoint p = deliveryContacts_[e.contactBegin + k];
            p.normal *= sign;
            c.contacts.push_back(p);
        }
    }
    for (const Ref<SceneObject>& object : objects) {
        SceneObject* o = object.Get();
        if (!o) continue;
        // A snapshot of the components, because a receiver may add or remove some while the loop
        // runs.
        receivers_.clear();
        for (const auto& comp : o->Components()) receivers_.emplace_back(comp.get());
        for (const Ref<Component>& receiver : receivers_) {
            Component* r = receiver.Get();
            if (!r || !r->IsActiveAndEnabled()) continue;
            Collider* other = otherRef.Get();
            // A receiver destroyed the other collider, so the remaining receivers of this side get
            // no message.
            if (!other) return;
            if (collision) {
                Collision& c = scratchCollision_;
                c.collider = other;
                c.rigidbody = otherBody.Get();
                c.sceneObject = other->GetSceneObject();
                c.transform = other->GetTransform();
                if (e.enter) r->OnCollisionEnter(c);
                else r->OnCollisionExit(c);
            } else {
                if (e.enter) r->OnTriggerEnter(other);
                else r->OnTriggerExit(other);
            }
        }
    }
}

}  // namespace physics_detail
}  // namespace eng
