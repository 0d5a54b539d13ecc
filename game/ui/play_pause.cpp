#include "game/ui/play_pause.h"

#include "engine/core/time.h"
#include "engine/platform/page_state.h"
#include "game/audio/voice.h"
#include "game/player/player_ball.h"

namespace game {

void PlayPause::Hold() {
    if (holds_++ > 0) return;
    resumeScale_ = eng::Time::TimeScale();
    eng::Time::SetTimeScale(0);
    Voice::PauseBackMusic();
    if (PlayerBall* ball = PlayerBall::inst.Get()) ball->CancelPull();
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
