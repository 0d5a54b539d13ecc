/*
 * Runs a timed choice between reviving and restarting. Awake wires both buttons and starts a
 * routine that runs each frame; its expiry and the abandon button both end in Restart, while the
 * continue button leads through a video to ContinueGame. The paths share countdown_, which the
 * video's start action cancels so that the offer does not expire behind the advert.
 */
#include "game/flow/continue_panel.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/audio/game_sounds.h"
#include "game/flow/game_ui.h"
#include "game/progress/user_data.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics.h"
#include "game/services/analytics_events.h"
#include "game/ui/ui_manager.h"
#include "game/ui/utils.h"

namespace game {

namespace {

GameUI* FindGameUI() {
    UIManager* manager = UIManager::GetInst(true);
    return manager ? manager->FindWindow<GameUI>() : nullptr;
}

}  // namespace

void ContinuePanel::Awake() {
    eng::Transform* t = GetTransform();
    continueBtn = Utils::Find<eng::Button>(t, "ContinueBtn");
    abandonBtn = Utils::Find<eng::Button>(t, "abandonBtn");
    if (continueBtn) image = continueBtn->GetSceneObject()->GetComponent<eng::Image>();

    eng::Ref<ContinuePanel> self(this);
    if (abandonBtn) {
        abandonBtn->onClick.AddListener([self] {
            if (self) self->Restart(self->abandonBtn.Get());
        });
    }
    if (continueBtn) {
        continueBtn->onClick.AddListener([self] {
            if (self) self->ContinueOnClick();
        });
    }
    timeDatla = continueTime;
    countdown_ = eng::World::Current()->GetScheduler().EveryFrame(this, [self] {
        if (!self) return false;
        ContinuePanel& panel = *self;
        // The old value is kept to spot a whole second being crossed: 9.01 to 8.99 takes the
        // ceiling from 10 to 9 and ticks, 8.99 to 8.97 does not.
        const float before = panel.timeDatla;
        panel.timeDatla -= eng::Time::DeltaTime();
        // A tick for each second the offer counts down.
        if (panel.timeDatla > 0 && std::ceil(panel.timeDatla) < std::ceil(before)) PlayGameSound(GameSound::ReliveTick);
        if (panel.image) panel.image->SetFillAmount(panel.timeDatla / continueTime);
        if (panel.timeDatla < 0) {
            // Restart closes the panel, so nothing after this call may use `panel`.
            panel.Restart(panel.abandonBtn.Get());
            return false;
        }
        return true;
    });
}

bool ContinuePanel::IsCounting() const {
    eng::World* world = eng::World::Current();
    return world && world->GetScheduler().IsRunning(countdown_);
}

void ContinuePanel::Restart(eng::Button*) {
    // Cancelled before closing, so that the countdown cannot give up a second time.
    eng::World::Current()->GetScheduler().Cancel(countdown_);
    Close();
    if (GameUI* ui = FindGameUI()) ui->RestartGame(abandonBtn.Get());
}

void ContinuePanel::ContinueOnClick() {
    AnalyticsEventHelper::TrackEvent(
        AnalyticsEvents::WithNumber(AnalyticsEvents::click_continue_level, UserData::latelyLevel()));
    eng::Ref<ContinuePanel> self(this);
    // Set before PlayVideo, so it is in place should the video start within that call. The action
    // can outlive the panel, hence the test of self.
    ADSManager::RewardStartAction.Get() = [self] {
        if (!self) return;
        eng::World::Current()->GetScheduler().Cancel(self->countdown_);
        if (self->continueBtn) self->continueBtn->GetSceneObject()->SetActive(false);
    };
    ADSManager::PlayVideo(ADSManager::VideoPos::reward_relive, [self] {
        if (self) self->Close();
        // Outside the test of self: the relive is still granted when the panel has gone in the
        // meantime.
        if (GameUI* ui = FindGameUI()) ui->ContinueGame();
    });
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ContinuePanel)
