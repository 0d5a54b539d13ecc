#pragma once
// BaseObj: the component on the root of every level-object template, and the
// base of all level objects. It reads and writes the object's record of a level
// document and decides what the ball's tip does when it is pressed onto the
// object (OnFixed).
//
// Lifetime: lives on a clone made by EntitiesFactory under the stage's (or the
// editor's) object parent and dies with it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/json/json.h"
#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/asset_ptr.h"
#include "engine/render/material.h"

namespace game {

/// How the ball's tip reacts to an object.
enum class PrickType : int {
    CanPrick = 1,  ///< the ball sticks
    NotPrick = 2,  ///< the ball glances off with a spark
    Death = 3,     ///< touching it with the tip kills the ball
};

class BaseObj : public eng::Behaviour {
    ENG_TYPE(BaseObj)
public:
    /// Path of the spark shown where the tip glances off a refusing object.
    static constexpr const char* kMetalSparkPath = "Particles/tivrel2/Vfx/vfx_jumper_metal_blast";
    /// Constraint bits of a falling object: only world y movement, no rotation.
    static constexpr int kFallConstraints = 122;

    eng::Ref<eng::Transform> mTrans;   ///< the object's own node; set on creation
    eng::AssetPtr<eng::Material> mat;  ///< kept for the templates; the game does not use it
    eng::Json Json;                    ///< kept for the templates; the game does not use it
    eng::Ref<eng::Rigidbody> rig;      ///< the object's own rigid body, or null; set on creation
    eng::Vec3 originalPos{0};          ///< local position from the document (and last written)
    eng::Vec3 originalScale{1};        ///< local scale from the document
    eng::Vec3 originalRotation{0};     ///< local Euler angles (degrees) from the document
    PrickType canPrick = PrickType::CanPrick;
    bool isGravity = false;   ///< from the document's "isGravity"
    bool isAssorted = false;  ///< crumbles with the scenery on death-line levels

    /// Creation step: caches mTrans and rig. Subclasses run it first.
    void Awake() override;

    /// Reads a record of a level document: transform and gravity, then SetTransform().
    /// Throws LevelDocumentError when a transform key is missing or unparsable, or
    /// when "isGravity" is 1 on an object without a rigid body.
    virtual void Deserialization(const eng::Json& json);
    /// The record body without braces, from the node's current placement (which is
    /// also stored back into originalPos/Rotation/Scale).
    virtual std::string Serialize();
    /// Applies the stored transform values to the node.
    virtual void SetTransform();
    /// "{" + Serialize() + "}".
    virtual std::string GetJson();
    /// Makes the rigid body kinematic, if there is one (a freshly placed editor object).
    virtual void IsSleep();
    /// The ball's tip hit this object at world point `fixedPos`; true when the ball
    /// sticks. The base rule acts by canPrick (spark, death).
    virtual bool OnFixed(const eng::Vec3& fixedPos);

    void Reflect(eng::Reflector& r) override;

protected:
    /// The base contact rule, for overrides that add to it.
    bool BaseOnFixed(const eng::Vec3& fixedPos);
    /// Clones the effect template at `path` under this object's parent at `worldPos`;
    /// null when the template is missing (logged once by the loader).
    eng::SceneObject* SpawnEffect(const char* path, const eng::Vec3& worldPos) const;
};

}  // namespace game
