#pragma once
// PopupObj: a pop-up block. It shows as a scrolling dashed outline until the
// ball has risen up through it; then the solid block grows into place.
//
// Template: a trigger collider on the root, children "Cube" (the visible block)
// and "Collider" (the solid part) inactive, the outline (a line renderer) active.

#include "engine/render/line_renderer.h"
#include "game/world/base_obj.h"

namespace game {

class PopupObj : public BaseObj {
    ENG_TYPE(PopupObj)
public:
    static constexpr float kGrowTime = 0.2f;

    /// Base creation step, then finds the outline, "Cube" and "Collider".
    void Awake() override;
    void Update() override;
    void OnTriggerExit(eng::Collider* other) override;

    /// The outline is still showing (the block has not popped up).
    bool IsOutline() const;

private:
    void PopUp();

    eng::Ref<eng::LineRenderer> line;
    eng::Material* linemat = nullptr;  // the outline renderer's own material; lives with `line`
    eng::Ref<eng::Transform> cube;
    eng::Ref<eng::Transform> colliderCube;
    float offsetX = 0;
};

}  // namespace game
