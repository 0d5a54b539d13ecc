#include "game/ui/play_pause.h"

#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "engine/core/world_slot.h"
#include "engine/platform/page_state.h"
#include "game/audio/voice.h"

namespace game {

namespace {
struct HoldSlot {
    eng::Ref<eng::Object> owner;
    std::function<void()> drop;
};
// Each World's ball registers its own.
HoldSlot& Slot() {
    static eng::WorldSlot<HoldSlot> slot;
    return slot.Get();
}
}  // namespace

void PlayPause::OnHold(eng::Object* owner, std::function<void()> drop) {
    HoldSlot& slot = Slot();
    slot.owner.Reset(drop ? owner : nullptr);
    slot.drop = owner ? std::move(drop) : nullptr;
}

void PlayPause::Hold() {
    if (holds_++ > 0) return;
    resumeScale_ = eng::Time::TimeScale();
    eng::Time::SetTimeScale(0);
    Voice::PauseBackMusic();
    // The owner's life token: a ball destroyed since drops nothing.
    if (HoldSlot& slot = Slot(); slot.drop && slot.owner) slot.drop();
    eng::PageState::SetGamePaused(true);
}

void PlayPause::Release() {
    if (holds_ <= 0 || --holds_ > 0) return;
    eng::Time::SetTimeScale(resumeScale_);
    // Resumes the music paused above; starts it if the player switched it on meanwhile.
    Voice::PlayBgMusic();
    eng::PageState::SetGamePaused(false);
}

void PlayPause::ResetClassState() {
    holds_ = 0;
    resumeScale_ = 1;
}

}  // namespace game
