#pragma once
// QuickHint: the toast view. Short, already localised messages ("Not Enough
// Money") show as lines (QuickHintItem) stacked in the template's node
// "content"; a newer line pushes older visible ones up, and posting the text of
// the newest line again restarts that line instead of adding a copy.
//
// The view opens on first use (Inst) under the window root and stays open; its
// destruction clears `slef`, so the next use opens a fresh one. Template
// "UI/Prefab/QuickHint": "content" with the inactive line template "Board"
// (a canvas group and an image on its root, the label "Lb_description").

#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_slot.h"
#include "game/ui/base_view.h"
#include "game/ui/quick_hint_item.h"

namespace eng {
class RectTransform;
}  // namespace eng

namespace game {

class QuickHint : public BaseView {
    ENG_TYPE(QuickHint)
public:
    enum class PosOffset { Top = 0, Middel = 1 };

    /// The open toast view, if any.
    static inline eng::WorldRef<QuickHint> slef;
    /// The newest line.
    eng::Ref<QuickHintItem> last;
    /// The line template: "content/Board" (kept inactive).
    eng::Ref<eng::SceneObject> ccBoard;
    /// "content": the parent of every line.
    eng::Ref<eng::RectTransform> cccontentTransform;

    /// The toast view, opened through the window manager when there is none.
    /// Null only when it cannot be opened (its template is missing; logged).
    static QuickHint* Inst();

    /// Shows `content` and returns the line showing it: the newest line restarted
    /// when it shows the same text and has not faded out, otherwise a new line.
    /// `offse` places the whole content node (all visible lines move with it):
    /// Top across the upper edge, Middel across the middle. Null when the line
    /// template is missing.
    QuickHintItem* AddContent(const std::string& content, PosOffset offse = PosOffset::Middel);

    /// Shows or hides the open view; nothing (and no view is opened) without one.
    static void SetVisible(bool able);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
