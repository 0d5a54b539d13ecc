#pragma once
// PauseView: the pause overlay. Opens when the window loses focus or is
// minimised, or on the back key in the main scene; holds play (PlayPause) while
// open. A tap anywhere, or the back key again, resumes. Template
// "UI/Prefab/PauseView": a full-screen button on its root.

#include "engine/core/ref.h"
#include "engine/core/world_slot.h"
#include "game/ui/base_view.h"
#include "game/ui/play_pause.h"

namespace game {

class PauseView : public BaseView {
    ENG_TYPE(PauseView)
public:
    /// The open overlay, or a newly opened one; null (logged) without a window
    /// manager template.
    static PauseView* Show();
    /// The open overlay or null.
    static inline eng::WorldRef<PauseView> inst;

    /// Closes the overlay; play goes on.
    void Resume();

    void Init(const ViewArgs& args) override;
    bool OnBack() override;
    void Awake() override;
    void OnDestroy() override;

private:
    PlayHold hold_;
};

}  // namespace game
