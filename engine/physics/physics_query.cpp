// Ray queries, layers and the Physics facade over the current world.

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/physics_internal.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace eng {
namespace physics_detail {

/// One callback for nearest and all hits. Bullet's own filter is two-way with a ray
/// group of 1; ours tests the hit collider's layer against the mask, one way.
struct RayCollector : btCollisionWorld::RayResultCallback {
    // Set by the caller before the ray is cast; ColliderAt is reached through it.
    const Simulation* sim = nullptr;
    // World-space ends of the clipped ray. Bullet reports hits as fractions between them.
    btVector3 from, to;
    float length = 0;
    int mask = kAllLayers;
    bool triggers = false;
    std::vector<RaycastHit>* all = nullptr;  // null: keep the nearest only
    RaycastHit nearest;

    // Cheap test before any shape is examined. The layer is left to addSingleResult, since it
    // belongs to the hit collider and one part can hold several.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* part = static_cast<const PartRec*>(o->getUserPointer());
        return part && !part->colliders.empty() && (triggers || !part->trigger);
    }

    // The returned value becomes the fraction beyond which Bullet may skip shapes. A rejected hit
    // therefore returns the old value, so that it does not hide what lies behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* part = static_cast<const PartRec*>(r.m_collisionObject->getUserPointer());
        if (!part) return m_closestHitFraction;
        const btVector3 point = from.lerp(to, r.m_hitFraction);
        const btTransform& pose = r.m_collisionObject->getWorldTransform();
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // ColliderAt wants the point in the part's space, hence the inverse pose.
        ColliderRec* cr = sim->ColliderAt(part, child, pose.invXform(point));
        if (!cr || !cr->collider) return m_closestHitFraction;
        if (!triggers && cr->trigger) return m_closestHitFraction;
        const int layer = cr->collider->GetSceneObject()->Layer();
        // Shifted as unsigned, so a negative mask such as -1 reads as all 32 bits set.
        if (!((static_cast<uint32_t>(mask) >> layer) & 1u)) return m_closestHitFraction;
        // On equal fractions the first hit reported stays.
        if (!all && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;

        RaycastHit hit;
        hit.point = FromBt(point);
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : pose.getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        hit.normal = FromBt(n);
        // Valid because the ray is exactly length long: fraction 0.25 of a 12 unit ray is 3 units.
        hit.distance = r.m_hitFraction * length;
        hit.collider = cr->collider;
        hit.rigidbody = cr->actor ? cr->actor->rigidbody : nullptr;
        // With a rigidbody the hit names the body's transform, not that of the child holding the
        // collider.
        hit.transform = hit.rigidbody ? hit.rigidbody->GetTransform() : cr->collider->GetTransform();
        if (all) {
            all->push_back(hit);
            return m_closestHitFraction;  // stays 1: every hit is reported
        }
        nearest = hit;
        m_closestHitFraction = r.m_hitFraction;
        // hasHit() tests this member, so Raycast would report a miss if it were not set.
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

namespace {

/// Clips the ray to the world's bounds: Bullet's fractions lose precision on the
/// "endless" rays callers ask for.
bool PrepareRay(btDiscreteDynamicsWorld* world, const Vec3& origin, const Vec3& direction, float maxDistance,
                RayCollector& ray) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    float len = glm::length(direction);
    // Written as !(x > 0) so that NaN fails too. An infinite maxDistance passes and is cut down
    // below.
    if (!(len > 0) || !std::isfinite(len) || !(maxDistance > 0)) return false;
    Vec3 dir = direction / len;
    btVector3 mn, mx;
    world->getBroadphase()->getBroadphaseAabb(mn, mx);
    Vec3 lo = FromBt(mn), hi = FromBt(mx);
    if (!(lo.x <= hi.x)) return false;  // nothing in the world
    float reach = 0;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        // The farthest corner bounds how far anything can be. From (0,10,0) with bounds
        // (-5,0,-5)..(5,2,5) it lies about 12.25 away, so a 1000 unit ray becomes about 13.25.
        reach = std::max(reach, glm::length(corner - origin));
    }
    // The extra unit keeps a surface lying right at the bounds inside the ray.
    float length = std::min(maxDistance, reach + 1.0f);
    ray.from = ToBt(origin);
    ray.to = ToBt(origin + dir * length);
    ray.length = length;
    return true;
}

}  // namespace

// Nearest hit. Transforms are synced and bounds refreshed first, so that objects moved since the
// last step are found where they are now. hit is left untouched when the result is false.
bool Simulation::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                         bool hitTriggers) {
    Sync(owner_->GetClock().inFixedStep);
    RefreshBounds();
    RayCollector ray;
    ray.sim = this;
    ray.mask = layerMask;
    ray.triggers = hitTriggers;
    if (!PrepareRay(world_.get(), origin, direction, maxDistance, ray)) return false;
    world_->rayTest(ray.from, ray.to, ray);
    if (!ray.hasHit()) return false;
    hit = ray.nearest;
    return true;
}

// Hits of all colliders, nearest first and one per collider. out is emptied even when the ray is
// rejected.
void Simulation::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                            bool hitTriggers, std::vector<RaycastHit>& out) {
    out.clear();
    Sync(owner_->GetClock().inFixedStep);
    RefreshBounds();
    RayCollector ray;
    ray.sim = this;
    ray.mask = layerMask;
    ray.triggers = hitTriggers;
    ray.all = &out;
    if (!PrepareRay(world_.get(), origin, direction, maxDistance, ray)) return;
    world_->rayTest(ray.from, ray.to, ray);
    // Bullet reports in tree order, and a mesh once per triangle crossed: sort, then
    // keep each collider's nearest hit.
    std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
        // Equal distances fall back to the instance id, so the order does not depend on Bullet's
        // tree.
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->InstanceId() < y.collider->InstanceId();
    });
    size_t kept = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        bool seen = false;
        // The list is sorted, so the first entry seen for a collider is its nearest. The search is
        // quadratic in the number of colliders hit.
        for (size_t k = 0; k < kept && !seen; ++k) seen = out[k].collider == out[i].collider;
        if (!seen) out[kept++] = out[i];
    }
    out.resize(kept);
}

// ---- layers -----------------------------------------------------------------------

namespace {
// Guards the shifts and array accesses of the callers, which hold for 0..31.
bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error(std::string(what) + ": layer " + std::to_string(layer) + " is outside 0..31");
    return false;
}
}  // namespace

// Keeps the table symmetric: ignoring 3 and 5 clears bit 5 in layerMask_[3] and bit 3 in
// layerMask_[5].
void Simulation::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a, "IgnoreLayerCollision") || !ValidLayer(b, "IgnoreLayerCollision")) return;
    const uint32_t before = layerMask_[a];
    if (ignore) {
        layerMask_[a] &= ~(1u << b);
        layerMask_[b] &= ~(1u << a);
    } else {
        layerMask_[a] |= 1u << b;
        layerMask_[b] |= 1u << a;
    }
    // Looking at a's mask is enough, because b's mirrors it. A call that changes nothing does not
    // raise the flag.
    if (layerMask_[a] != before) layersChanged_ = true;
}

int Simulation::NameToLayer(std::string_view name) const {
    // An empty name would otherwise match the first layer without a name.
    if (name.empty()) return -1;
    // If two layers share a name, the lower number is returned.
    for (int i = 0; i < 32; ++i)
        if (layerNames_[i] == name) return i;
    return -1;
}

std::string Simulation::LayerToName(int layer) const {
    if (layer < 0 || layer >= 32) return "";
    return layerNames_[layer];
}

void Simulation::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer, "SetLayerName")) return;
    layerNames_[layer] = std::move(name);
}

// Decides whether two parts may produce contacts at all. The test is the same with p0 and p1
// exchanged.
bool Simulation::PartsMayPair(const PartRec* p0, const PartRec* p1) const {
    const ActorRec* a0 = p0->actor;
    const ActorRec* a1 = p1->actor;
    // Parts of one actor, such as main and follower, do not meet each other.
    if (a0 == a1) return false;
    if (p0->colliders.empty() || p1->colliders.empty()) return false;
    if (!LayersCollide(a0->layer, a1->layer)) return false;
    if (a0->kind != ActorKind::Dynamic && a1->kind != ActorKind::Dynamic) {
        // Static and kinematic objects only meet through a trigger of a kinematic body.
        if (!p0->trigger && !p1->trigger) return false;
        // Either side may be the kinematic one: a solid kinematic part and a static trigger pass,
        // two static parts do not, trigger or not.
        if (a0->kind != ActorKind::Kinematic && a1->kind != ActorKind::Kinematic) return false;
    }
    return true;
}

}  // namespace physics_detail

// ---- Physics facade ------------------------------------------------------------------

namespace {
// Null when there is no current physics world. The facade functions test for that and fall back to
// a default or do nothing.
physics_detail::Simulation* CurrentSim() {
    PhysicsWorld* p = PhysicsWorld::Current();
    return p ? &p->Sim() : nullptr;
}
}  // namespace

Vec3 Physics::Gravity() {
    auto* s = CurrentSim();
    // Without a world the usual earth gravity is reported; SetGravity does not store anything in
    // that case.
    return s ? s->Gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
    if (auto* s = CurrentSim()) s->SetGravity(g);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      bool hitTriggers) {
    auto* s = CurrentSim();
    return s && s->Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                            bool hitTriggers) {
    std::vector<RaycastHit> hits;
    if (auto* s = CurrentSim()) s->RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers, hits);
    return hits;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (auto* s = CurrentSim()) s->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    auto* s = CurrentSim();
    // Layers out of range answer "not ignored" without an error, and the check keeps them away
    // from the mask table.
    if (!s || layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
    return !s->LayersCollide(layerA, layerB);
}

int Physics::NameToLayer(std::string_view name) {
    auto* s = CurrentSim();
    return s ? s->NameToLayer(name) : -1;
}

std::string Physics::LayerToName(int layer) {
    auto* s = CurrentSim();
    return s ? s->LayerToName(layer) : std::string();
}

void Physics::SetLayerName(int layer, std::string name) {
    if (auto* s = CurrentSim()) s->SetLayerName(layer, std::move(name));
}

void Physics::RebuildWorld() {
    if (auto* s = CurrentSim()) s->RebuildWorld();
}

void Physics::SyncTransforms() {
    // Passes on whether a fixed step is running, as the ray queries do before they cast.
    if (auto* s = CurrentSim()) s->Sync(World::Current()->GetClock().inFixedStep);
}

}  // namespace eng
