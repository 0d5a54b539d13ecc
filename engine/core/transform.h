#pragma once
// Transform: the node of a scene object. Parent, ordered children, local
// position / rotation / scale, and the world placement derived from them.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace eng {

class Transform : public Component {
    ENG_TYPE(Transform)
public:
    Transform();
    ~Transform() override;

    Transform* Parent() const { return parent_; }
    /// Reparents; keepWorld keeps the world placement (else the local values stay).
    void SetParent(Transform* parent, bool keepWorld = true);
    size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return children_[index]; }
    const std::vector<Transform*>& Children() const { return children_; }
    /// The descendant at a slash-separated relative path ("a/b/c"); null if absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Root();

    // Local placement.
    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    /// The angles last given to SetLocalEulerAngles (wrapped into [0, 360)) while the
    /// rotation has not changed since; otherwise read from the rotation. A level saved
    /// again then keeps "30" instead of the float noise of a quaternion round trip.
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    // World placement.
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    /// Rotates by `degrees` about a world axis through the object's own position.
    void RotateWorld(const Vec3& axis, float degrees);

    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }

    const Mat4& LocalToWorld() const;
    /// Kept until the placement changes: a child placed in world space each step
    /// (a mover under a still level root) inverts its parent's matrix only once.
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1)); }
    Vec3 InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1)); }
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const { return Vec3(LocalToWorld() * Vec4(v, 0)); }

    /// Increases whenever the world placement may have changed (own or an ancestor's).
    uint32_t ChangeStamp() const { return changeStamp_; }

    void Reflect(Reflector& r) override;
    /// Recomputes derived state after fields were written directly (clone, prefab).
    virtual void OnFieldsChanged() {
        hasEulerHint_ = false;
        MarkDirty();
    }
    /// Called at the end of SetParent (a RectTransform lays itself out again).
    virtual void OnParentChanged(bool keptWorld) {}

protected:
    void MarkDirty();
    /// This node is in its parent's children once, and each child names this node
    /// as its parent (checked by validating builds after every reparenting).
    bool LinksAgree() const;
    friend class SceneObject;
    friend class World;

    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    Vec3 eulerHint_{0};
    bool hasEulerHint_ = false;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1};
    mutable bool worldDirty_ = true;
    mutable Mat4 worldInverse_{1};
    mutable bool worldInverseDirty_ = true;
    uint32_t changeStamp_ = 1;
};

}  // namespace eng
