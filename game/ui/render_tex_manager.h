#pragma once
// RenderTexManager: places the preview rigs that show live 3D objects in UI
// images (the skin shop's cells, the editor's palette). A rig (the template
// "Prefabs/Render", an orthographic camera framing the rig's origin) is cloned
// under the manager's node, which stands at world (100, 100, 0) far from the
// playing area; rigs stand `detlaVec` apart by their order among the manager's
// children. The object to show is put under the rig, and a RenderWeaponView on
// the raw image connects the rig's camera and the image.
//
// The manager is made on demand (GetInstance) and lives until its scene object
// is destroyed. Slot numbers are handed out from 2 upwards and reused, oldest
// first, once their views are gone. Main thread only.

#include <deque>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_slot.h"
#include "engine/math/math.h"

namespace eng {
class RawImage;
class Transform;
}  // namespace eng

namespace game {

class RenderTexManager : public eng::Behaviour {
    ENG_TYPE(RenderTexManager)
public:
    static constexpr const char* kRigTemplatePath = "Prefabs/Render";

    /// The single manager.
    static inline eng::WorldRef<RenderTexManager> _instance;

    /// Spacing between rigs.
    eng::Vec3 detlaVec{50, 0, 0};
    /// The rig template, loaded on creation.
    eng::Ref<eng::SceneObject> renderPrefab;
    /// Slot numbers given back by destroyed views, oldest first.
    std::deque<int> nullPos;
    /// The last slot number handed out.
    int posCount = 1;

    /// The manager, made (at world (100, 100, 0), named "RenderTexManager") when none exists.
    static RenderTexManager* GetInstance();

    /// Shows `renderObj` in `image`: a new rig whose camera (orthographic size
    /// `cameraSize`) renders into the image, with `renderObj` under it at `localPos`.
    void InitForView(eng::SceneObject* renderObj, eng::RawImage* image, const eng::Vec3& localPos = eng::Vec3(0),
                     float cameraSize = 2.0f);
    /// A new rig whose camera renders into `image`; the caller puts the object under it.
    eng::Transform* InitForView(eng::RawImage* image, float cameraSize = 2.0f);
    /// As InitForView, with the rig camera at local (0, 8.45, -20) and size 9.
    eng::Transform* InitForViewForMainCamera(eng::SceneObject* renderObj, eng::RawImage* image,
                                             const eng::Vec3& localPos = eng::Vec3(0));
    /// As InitForView, with the rig camera at local (0, 0, 10) turned by (0, 180, 0).
    eng::Transform* InitForShowShop(eng::SceneObject* renderObj, eng::RawImage* image,
                                    const eng::Vec3& localPos = eng::Vec3(0), float cameraSize = 2.0f);

    /// Clones a rig under the manager ("render" + its child count, at detlaVec
    /// times that count) and hands out a slot number in `n`.
    eng::Transform* CreateRender(int& n);
    /// Gives a slot number back; nothing without a manager or for slot 0 (a view
    /// set up without a slot).
    static void AddNullPos(int pos);

    void Awake() override;

private:
    eng::Transform* PlaceRig(eng::SceneObject* renderObj, eng::RawImage* image, const eng::Vec3& localPos,
                             const eng::Vec3& cameraLocal, const std::optional<eng::Vec3>& cameraEuler,
                             float cameraSize);
};

}  // namespace game
