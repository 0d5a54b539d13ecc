/*
 * Compares the replay session and the end panel with the badge on each update and switches the
 * badge when they differ. A tap on the button raises the global time scale and sets a flag; the
 * same update later sees that flag with no replay showing and lets the scale go back. Disabling
 * the bar does this too, because its updates stop with it.
 */
#include "game/flow/replay_bar.h"

#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/ui/selectable.h"
#include "game/audio/game_sounds.h"
#include "game/replay/replay_store.h"
#include "game/ui/utils.h"

namespace game {

void ReplayBar::Awake() {
    eng::Transform* t = GetTransform();
    if (eng::Transform* node = Utils::FindNode(t, "Badge")) badge_ = node->GetSceneObject();
    if (auto* skip = Utils::Find<eng::Button>(t, "Badge/Skip")) {
        skipBtn_ = skip->GetSceneObject();
        eng::Ref<ReplayBar> self(this);
        skip->onClick.AddListener([self] {
            PlayGameSound(GameSound::Button);
            if (self) self->Skip();
        });
    }
    // The end panel is a sibling: the badge gives way to it.
    if (eng::Transform* parent = t->Parent()) {
        if (eng::Transform* panel = parent->Find("GameOver")) endPanel_ = panel->GetSceneObject();
    }
    if (badge_) badge_->SetActive(false);
}

void ReplayBar::Update() {
    const bool replaying = ReplaySession::IsReplaying() && !(endPanel_ && endPanel_->ActiveSelf());
    if (badge_ && badge_->ActiveSelf() != replaying) {
        badge_->SetActive(replaying);
        // Skip() hides the button by itself, so a badge coming back for another replay has to
        // bring it out again.
        if (replaying && skipBtn_) skipBtn_->SetActive(true);
    }
    // An open end panel already makes `replaying` false, so normal speed returns even if the
    // session still reports a replay.
    if (skipping_ && !replaying) StopSkipping();
}

void ReplayBar::Skip() {
    if (!ReplaySession::IsReplaying() || skipping_) return;
    skipping_ = true;
    eng::Time::SetTimeScale(kSkipSpeed);
    if (skipBtn_) skipBtn_->SetActive(false);
}

void ReplayBar::StopSkipping() {
    skipping_ = false;
    // Only the speed this bar set goes back: a pause that stopped time keeps it stopped.
    if (eng::Time::TimeScale() == kSkipSpeed) eng::Time::SetTimeScale(1);
}

void ReplayBar::OnDisable() {
    if (skipping_) StopSkipping();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ReplayBar)
