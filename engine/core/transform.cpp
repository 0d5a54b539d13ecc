/*
 * Keeps nodes in a tree and derives their world placement from local position, rotation and scale.
 * Placement setters store local values and then call MarkDirty, which flags the cached matrices of
 * the node and its descendants; LocalToWorld and WorldToLocal rebuild those caches when next read.
 * World-space setters convert through the parent before storing. SetParent edits both sides of a
 * link, the parent pointer and the parent's child list, which have to agree.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace eng {

// Keeps transforms out of the World's update list: AddUpdating skips a component without this
// flag.
Transform::Transform() { wantsUpdates = false; }
Transform::~Transform() = default;

void Transform::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("localPosition", localPosition_);
    r.Field("localRotation", localRotation_);
    r.Field("localScale", localScale_);
}

// Visits the whole subtree even when it is already dirty, because ChangeStamp has to rise for each
// change and not just for the first one since a read.
void Transform::MarkDirty() {
    ++changeStamp_;
    worldDirty_ = true;
    worldInverseDirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    if (worldDirty_) {
        // Scale applies first, then rotation, then translation: with local position (1,0,0), scale
        // 2 and no rotation, the local point (1,0,0) lands at (3,0,0).
        Mat4 local =
            glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Mat4 Transform::WorldToLocal() const {
    const Mat4& world = LocalToWorld();
    if (worldInverseDirty_) {
        worldInverse_ = glm::inverse(world);
        worldInverseDirty_ = false;
    }
    return worldInverse_;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    hasEulerHint_ = false;
    MarkDirty();
}

Vec3 Transform::LocalEulerAngles() const {
    if (!hasEulerHint_) return EulerFromQuat(localRotation_);
    return {WrapDegrees360(eulerHint_.x), WrapDegrees360(eulerHint_.y), WrapDegrees360(eulerHint_.z)};
}

void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(QuatFromEuler(degrees));
    // Stored after SetLocalRotation, which clears hasEulerHint_; the other way round the angles
    // would be lost at once.
    eulerHint_ = degrees;
    hasEulerHint_ = true;
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

Quat Transform::Rotation() const {
    Quat q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

// Multiplies the scales axis by axis and ignores rotation, so it is only approximate when a
// rotated node sits under a non-uniformly scaled one.
Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::SetRotation(const Quat& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    hasEulerHint_ = false;
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    hasEulerHint_ = false;
    MarkDirty();
}

// Multiplying on the left turns about the world axis; on the right it would be the object's own
// axis.
void Transform::RotateWorld(const Vec3& axis, float degrees) { SetRotation(QuatAngleAxis(degrees, axis) * Rotation()); }

// A node counts as its own child here, which lets the assert in SetParent refuse a node as its own
// parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    ENG_ASSERT((!parent || !parent->IsChildOf(this)) && "SetParent would make a cycle");
    Vec3 worldPos;
    Quat worldRot;
    Vec3 worldScale;
    // Read before the links change, since all three getters walk parent_.
    if (keepWorld) {
        worldPos = Position();
        worldRot = Rotation();
        worldScale = LossyScale();
    }
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ENG_VALIDATE(LinksAgree() && "a node and its parent name each other once");
    if (keepWorld) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * worldRot);
            Vec3 ps = parent_->LossyScale();
            // A world scale of 6 under a parent scale of 2 becomes 3. An axis on which the
            // parent's scale is 0 gets 0 instead of a division by zero.
            localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                               ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
        hasEulerHint_ = false;
    }
    MarkDirty();
    OnParentChanged(keepWorld);
    SceneObject* obj = GetSceneObject();
    if (obj && obj->GetWorld()) {
        bool parentActive = !parent_ || parent_->GetSceneObject()->ActiveInHierarchy();
        obj->RefreshActive(parentActive);
    }
}

bool Transform::LinksAgree() const {
    if (parent_ && std::count(parent_->children_.begin(), parent_->children_.end(), this) != 1) return false;
    for (const Transform* child : children_) {
        if (child->parent_ != this || std::count(children_.begin(), children_.end(), child) != 1) return false;
    }
    return true;
}

// Takes the first child with a matching name at each step and does not go back to try a later
// namesake. Empty parts are skipped, so "a//b" equals "a/b" and an empty path gives this node.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->GetSceneObject()->Name() == part && !c->GetSceneObject()->IsDestroying()) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // The index counts positions in the list without this node: moving A to 2 in [A, B, C] gives
    // [B, C, A].
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}
void Transform::SetAsLastSibling() {
    // One past the end once the node is taken out; SetSiblingIndex clamps it, so with three
    // children 3 becomes 2.
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace eng
