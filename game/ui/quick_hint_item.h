#pragma once
// QuickHintItem: one toast line of QuickHint. It stays still for 1.5 s of real
// time, then rises 2 UI units and loses 0.05 of its opacity every rendered
// frame until it is gone (20 frames from full opacity), and destroys itself.
// On its first frame it pushes the older lines up so that they never overlap
// (CheakLast). Lines form a chain from the newest through `last` to older ones;
// a line does not own its `last`.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"

namespace eng {
class CanvasGroup;
class Image;
class Text;
class Transform;
}  // namespace eng

namespace game {

class QuickHintItem : public eng::Behaviour {
    ENG_TYPE(QuickHintItem)
public:
    /// Real seconds a line stays still.
    static constexpr float waitS = 1.5f;
    /// Opacity removed per frame while fading.
    static constexpr float perCutA = 0.05f;

    eng::Ref<eng::SceneObject> go;
    /// The line rectangle's height, read once at creation (UI units).
    float height = 0;
    eng::Ref<eng::Image> image;
    /// The label at "Lb_description".
    eng::Ref<eng::Text> text;
    /// The line that was newest when this one was created (the one below it).
    eng::Ref<QuickHintItem> last;
    /// Real seconds spent still so far.
    float hasGoneS = 0;
    /// Local movement per frame while fading.
    eng::Vec3 riseSpeed{0, 2, 0};
    eng::Ref<eng::CanvasGroup> canv;
    /// Faded out or destroyed.
    bool IsDestroy = false;

    /// Clones the line template `_go` under `parent` (keeping its local
    /// placement), shows `content` and links the line to `_last`. Null when the
    /// template or the parent is missing.
    static QuickHintItem* Create(eng::SceneObject* _go, eng::Transform* parent, QuickHintItem* _last,
                                 const std::string& content);

    /// Still again from the start: still time 0, back at the local origin, opaque.
    void Reset();
    /// Raises `last` when it overlaps this line, and so on down the chain; stops
    /// at a line that is gone or fully transparent.
    void CheakLast();

    /// The line's opacity (its canvas group's alpha; 1 without a group).
    float Alpha() const;
    /// The text shown.
    const std::string& Content() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game
