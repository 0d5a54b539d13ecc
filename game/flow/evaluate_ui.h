#pragma once
// EvaluateUI: the rating prompt, shown once after the player wins level 7. Its card
// ("Content") pops open; "GotoBtn" opens the game's store page through the native
// bridge ("GotoAppStore" with the package name) and the prompt never comes back;
// "CloseBtn" closes it, but only after its first 2 seconds, and leaves the prompt due.

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/ui/base_view.h"

namespace game {

class EvaluateUI : public BaseView {
    ENG_TYPE(EvaluateUI)
public:
    /// Seconds before "CloseBtn" closes the prompt.
    static constexpr float kCloseDelay = 2;
    static constexpr float kPopSeconds = 0.35f;

    /// Opens the rating prompt.
    static EvaluateUI* Create();
    /// The store button: clears the rating flag, opens the store page, closes.
    void GotoBtnClick();
    /// Whether "CloseBtn" closes the prompt yet.
    bool CanClose() const { return canClose_; }

    void Awake() override;

private:
    eng::Ref<eng::Transform> content_;
    bool canClose_ = false;
};

}  // namespace game
