#pragma once
// EditorStage: the world of the level editor. The level objects being edited
// live under its child "GameObjects"; it builds them from a level document,
// writes them back into one, places new objects at the camera's height, switches
// between editing and playing the level, and takes the pointer on empty space:
// a press there drops the selection, dragging (or the mouse wheel) moves the
// camera up and down.
//
// Edited objects stand still: their bodies are kinematic and their level-object
// behaviours (movers, fans, pop-ups) are switched off, so what is saved is what
// the designer placed. Playing runs on a separate stage built from the document,
// with the real ball and follow camera.
//
// Lifetime: one per editor scene, set in Inst on creation. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world_slot.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "game/world/base_stage.h"

namespace game {

class EditorStage : public BaseStage {
    ENG_TYPE(EditorStage)
public:
    static constexpr const char* kObjectParentName = "GameObjects";
    /// Length of the press ray from the camera.
    static constexpr float kPressRayLength = 100;
    /// Camera units per notch of the mouse wheel.
    static constexpr float kWheelStep = 2;

    /// The editor world; set on creation.
    static inline eng::WorldRef<EditorStage> Inst;

    /// Camera displacement of the current frame (only y is written).
    eng::Vec3 detlaPos{0};
    /// The last press ray's hit. Its pointers are valid in the frame of the press only.
    eng::RaycastHit hit;
    /// True from a press that hit a collider until the press ends.
    bool isClickObj = false;

    float ObjWidth() const { return objWidth; }
    void ObjWidth(float value) { objWidth = value; }

    /// Replaces the edited level by the document's objects (an empty text only
    /// removes them, keeping width and death-line flag). Throws
    /// LevelDocumentError for a malformed document, after the old objects were
    /// removed.
    std::vector<BaseObj*> CreateNew(std::string_view json);
    /// Creates an object for each record of jsonList, in order; types missing from
    /// the catalogue are skipped (logged by the factory).
    std::vector<BaseObj*> CreateAllObj();
    /// Moves a newly added object to the main camera's height.
    void AddObjWithEditor(BaseObj* obj);
    /// The level document of the objects as they stand.
    std::string GetJson() const;
    /// Live level objects under GameObjects (objects destroyed this frame do not count).
    size_t ObjectCount() const;

    /// Leaves editing for playing (the runtime stage is built by the caller first).
    void ToPreview();
    /// Returns from playing to editing; the camera goes back to where editing left it.
    void ToEditor();

    /// Makes an object of the edited level stand still (kinematic body, level
    /// behaviours off); the document values are untouched.
    static void Freeze(BaseObj* obj);

    void Reflect(eng::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void MoveCamera(float dy);

    bool pressOnUi_ = false;
    bool cameraSaved_ = false;
    eng::Vec3 savedCameraPosition_{0};
    eng::Quat savedCameraRotation_{1, 0, 0, 0};
    float savedFieldOfView_ = 60;
};

}  // namespace game
