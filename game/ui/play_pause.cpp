#include "game/ui/play_pause.h"

#include "engine/core/owned_link.h"
#include "engine/core/time.h"
#include "engine/core/world_slot.h"
#include "engine/platform/page_state.h"
#include "game/audio/voice.h"

namespace game {

namespace {
struct HoldSlot {
    eng::OwnedLink<std::function<void()>> drop;  // the ball's: a ball destroyed since drops nothing
    int holds = 0;
    float resumeScale = 1;
};
// Each World's ball registers its own, and each World's windows hold its own play.
HoldSlot& Slot() {
    static eng::WorldSlot<HoldSlot> slot;
    return slot.Get();
}
}  // namespace

void PlayPause::OnHold(eng::Object* owner, std::function<void()> drop) { Slot().drop.Set(owner, std::move(drop)); }

bool PlayPause::IsHeld() { return Slot().holds > 0; }

void PlayPause::Hold() {
    HoldSlot& slot = Slot();
    if (slot.holds++ > 0) return;
    slot.resumeScale = eng::Time::TimeScale();
    eng::Time::SetTimeScale(0);
    Voice::PauseBackMusic();
    if (const std::function<void()>* drop = slot.drop.Live()) (*drop)();
    eng::PageState::SetGamePaused(true);
}

void PlayPause::Release() {
    HoldSlot& slot = Slot();
    if (slot.holds <= 0 || --slot.holds > 0) return;
    eng::Time::SetTimeScale(slot.resumeScale);
    // Resumes the music paused above; starts it if the player switched it on meanwhile.
    Voice::PlayBgMusic();
    eng::PageState::SetGamePaused(false);
}

void PlayPause::ResetClassState() {
    HoldSlot& slot = Slot();
    slot.holds = 0;
    slot.resumeScale = 1;
}

}  // namespace game
