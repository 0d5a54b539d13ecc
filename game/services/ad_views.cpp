/*
 * Times the interstitial and rewarded adverts, reacts to their buttons and reports the outcome
 * through callbacks stored on the view. Awake looks up child nodes by path and tolerates a missing
 * one; the two timed views then advance in Update on unscaled time. Closing by button or by clock
 * goes through one method per view, where a flag lets only the first call through. The consent
 * dialog guards its answer the same way.
 */
#include "game/services/ad_views.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/static_utils.h"
#include "game/ui/utils.h"

namespace game {

namespace {

/// Runs a one-shot callback from a moved local.
void RunOnce(std::function<void()>& slot) {
    if (!slot) return;
    // A moved-from std::function has an unspecified value, so the slot is cleared explicitly, and
    // before the call, so a callback that leads back here can't run twice.
    std::function<void()> call = std::move(slot);
    slot = nullptr;
    call();
}

}  // namespace

// ---- interstitial ----

void InterstitialAdView::Awake() {
    eng::Transform* t = GetTransform();
    countdown_ = Utils::Find<eng::Text>(t, "Countdown/Text");
    if (eng::Transform* node = Utils::FindNode(t, "Countdown")) countdownNode_ = node->GetSceneObject();
    closeBtn_ = Utils::Find<eng::Button>(t, "CloseBtn");
    eng::Ref<InterstitialAdView> self(this);
    if (closeBtn_) {
        closeBtn_->onClick.AddListener([self] {
            if (self) self->CloseAdvert();
        });
        closeBtn_->GetSceneObject()->SetActive(false);
    }
}

void InterstitialAdView::Update() {
    if (closed_) return;
    if (remaining_ < 0) remaining_ = seconds;
    remaining_ -= eng::Time::UnscaledDeltaTime();
    // Rounding up shows 5 while 4.2 seconds are left and 0 only once the time is over; the clamp
    // hides the last frame's overshoot.
    const int second = static_cast<int>(std::ceil(std::max(0.0f, remaining_)));
    if (second != shownSecond_ && countdown_) {
        shownSecond_ = second;
        countdown_->SetText(std::to_string(second));
    }
    if (remaining_ > 0) return;
    if (autoClose) {
        CloseAdvert();
        return;
    }
    if (countdownNode_) countdownNode_->SetActive(false);
    if (closeBtn_) closeBtn_->GetSceneObject()->SetActive(true);
}

void InterstitialAdView::CloseAdvert() {
    if (closed_) return;
    closed_ = true;
    Close();
    RunOnce(onClosed);
}

// ---- rewarded video ----

void RewardedAdView::Awake() {
    eng::Transform* t = GetTransform();
    progress_ = Utils::Find<eng::Image>(t, "Progress");
    remaining_ = Utils::Find<eng::Text>(t, "Remaining");
    skipBtn_ = Utils::Find<eng::Button>(t, "SkipBtn");
    eng::Ref<RewardedAdView> self(this);
    if (skipBtn_) {
        skipBtn_->onClick.AddListener([self] {
            if (self) self->Skip();
        });
    }
}

void RewardedAdView::Update() {
    if (closed_) return;
    const float dt = eng::Time::UnscaledDeltaTime();
    // Only the pause before closing runs from here. With frames of 0.25 s the sum goes 0.25, 0.5,
    // 0.75, 1.0, so the fourth frame closes the advert.
    if (rewarded_) {
        afterReward_ += dt;
        if (afterReward_ >= kCloseAfterReward) Finish();
        return;
    }
    played_ += dt;
    // A zero length would divide by zero, so the bar counts as full.
    if (progress_) progress_->SetFillAmount(seconds > 0 ? played_ / seconds : 1);
    const int second = static_cast<int>(std::ceil(std::max(0.0f, seconds - played_)));
    if (second != shownSecond_ && remaining_) {
        shownSecond_ = second;
        remaining_->SetText(StaticUtils::Language("@AdRewardIn", second));
    }
    if (played_ < seconds) return;
    // Set before onRewarded runs, so a Skip from then on returns at once and a video can't be both
    // rewarded and abandoned.
    rewarded_ = true;
    if (remaining_) remaining_->SetText(StaticUtils::Language("@AdRewardEarned"));
    if (skipBtn_) skipBtn_->GetSceneObject()->SetActive(false);
    RunOnce(onRewarded);
}

void RewardedAdView::Skip() {
    if (closed_ || rewarded_) return;
    RunOnce(onAbandoned);
    Finish();
}

void RewardedAdView::Finish() {
    if (closed_) return;
    closed_ = true;
    Close();
    RunOnce(onClosed);
}

// ---- banner ----

void BannerAdView::PlaceAtTop(bool top) {
    auto* rect = eng::GetRect(this);
    if (!rect) return;
    // Anchors and pivot share this y, so with a zero offset the strip sits flush inside its edge:
    // 1 is the top, 0 the bottom.
    const float y = top ? 1.0f : 0.0f;
    rect->SetAnchors(eng::Vec2(0, y), eng::Vec2(1, y));
    rect->SetPivot(eng::Vec2(0.5f, y));
    rect->SetAnchoredPosition(eng::Vec2(0, 0));
}

// ---- consent ----

void ConsentDialogView::Awake() {
    eng::Transform* t = GetTransform();
    eng::Ref<ConsentDialogView> self(this);
    if (auto* accept = Utils::Find<eng::Button>(t, "Content/AcceptBtn")) {
        accept->onClick.AddListener([self] {
            if (self) self->Answer(eng::AdConsentStatus::Accepted);
        });
    }
    if (auto* decline = Utils::Find<eng::Button>(t, "Content/DeclineBtn")) {
        decline->onClick.AddListener([self] {
            // Declining is reported as Defined, which ADSManager takes as a settled answer just
            // like Accepted.
            if (self) self->Answer(eng::AdConsentStatus::Defined);
        });
    }
}

void ConsentDialogView::Answer(eng::AdConsentStatus status) {
    if (answered_) return;
    answered_ = true;
    Close();
    if (onAnswer) {
        auto answer = std::move(onAnswer);
        onAnswer = nullptr;
        answer(status);
    }
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::InterstitialAdView)
ENG_REGISTER_COMPONENT(game::RewardedAdView)
ENG_REGISTER_COMPONENT(game::BannerAdView)
ENG_REGISTER_COMPONENT(game::ConsentDialogView)
