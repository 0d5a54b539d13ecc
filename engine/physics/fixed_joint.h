#pragma once
// FixedJoint: holds this object's body and a connected body together at their
// relative placement at connection time (read from the Transforms when
// SetConnectedBody is called, so moves made earlier in the frame count). Can be
// disconnected and destroyed in the same frame; destroying either body ends the
// constraint (a destroyed connected body reads null). On an object without a body
// the joint holds the connected body where it was in the world. The two bodies do
// not collide with each other while joined.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {

class Rigidbody;

class FixedJoint : public Component {
    ENG_TYPE(FixedJoint)
public:
    FixedJoint();
    ~FixedJoint() override;
    Rigidbody* ConnectedBody() const { return connectedBody.Get(); }
    /// Connects (or with null disconnects) the other body; takes effect before the
    /// next physics step. Connecting while both bodies are kinematic (or static) is
    /// allowed: the joint holds once either turns dynamic.
    void SetConnectedBody(Rigidbody* body);

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Ref<Rigidbody> connectedBody;
    /// Internal: the physics world's record.
    void* internal = nullptr;
};

}  // namespace eng
