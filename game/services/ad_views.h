#pragma once
// The on-screen adverts of the game's ad network (ScreenAdNetwork). Each is a view with
// its template "UI/Prefab/<class>" and a canvas of its own sorted above the game.
// The network hands each one the callbacks to run; they count on real time.

#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/platform/ad_network.h"
#include "game/ui/base_view.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace game {

/// "Countdown/Text" counts down; "CloseBtn" shows at 0 (or the advert closes itself
/// with `autoClose`). `onClosed` runs once as it closes.
class InterstitialAdView : public BaseView {
    ENG_TYPE(InterstitialAdView)
public:
    float seconds = 5;
    bool autoClose = false;
    std::function<void()> onClosed;

    void Awake() override;
    void Update() override;
    void CloseAdvert();
    float Remaining() const { return remaining_; }

private:
    float remaining_ = -1;
    int shownSecond_ = -1;
    bool closed_ = false;
    eng::Ref<eng::Text> countdown_;
    eng::Ref<eng::SceneObject> countdownNode_;
    eng::Ref<eng::Button> closeBtn_;
};

/// "Progress" fills over `seconds`; at the end `onRewarded` runs and the advert
/// closes itself shortly after. "SkipBtn" closes it early (`onAbandoned`). `onClosed`
/// runs once as it closes, either way.
class RewardedAdView : public BaseView {
    ENG_TYPE(RewardedAdView)
public:
    static constexpr float kCloseAfterReward = 0.8f;

    float seconds = 6;
    std::function<void()> onRewarded;
    std::function<void()> onAbandoned;
    std::function<void()> onClosed;

    void Awake() override;
    void Update() override;
    void Skip();
    bool Rewarded() const { return rewarded_; }

private:
    void Finish();
    float played_ = 0;
    float afterReward_ = 0;
    int shownSecond_ = -1;
    bool rewarded_ = false;
    bool closed_ = false;
    eng::Ref<eng::Image> progress_;
    eng::Ref<eng::Text> remaining_;
    eng::Ref<eng::Button> skipBtn_;
};

/// The banner strip; `top` moves it to the upper edge.
class BannerAdView : public BaseView {
    ENG_TYPE(BannerAdView)
public:
    void PlaceAtTop(bool top);
};

/// The consent dialog: "Content/AcceptBtn" and "Content/DeclineBtn" answer once.
class ConsentDialogView : public BaseView {
    ENG_TYPE(ConsentDialogView)
public:
    std::function<void(eng::AdConsentStatus)> onAnswer;

    void Awake() override;
    void Answer(eng::AdConsentStatus status);

private:
    bool answered_ = false;
};

}  // namespace game
