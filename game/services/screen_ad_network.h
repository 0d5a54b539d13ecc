#pragma once
// ScreenAdNetwork: the desktop game's ad network (eng::AdNetwork), whose adverts the
// game's own UI draws above everything else:
//   interstitial    a full-screen advert card with a countdown; its close button
//                   shows when the countdown ends (headless runs close it then)
//   rewarded video  a full-screen card with a progress bar; the reward is given
//                   only when it has played to the end (then it closes itself);
//                   "SKIP" closes it early without the reward
//   banner          a strip along the bottom (or top) edge, once the network
//                   has started
//   consent dialog  accept / decline; the answer is kept in the settings store
//                   ("AdConsentStatus": 1 accepted, 2 declined)
// Readiness (per request) follows `availability`; nothing is ready before the
// network is initialised. Reachability is false with `offline`. The user counts
// as being in the European Union with `europeanUser` (the consent dialog then
// shows until it is answered).
//
// As the contract asks, no callback runs inside the call that causes it: the
// adverts' events and the privacy answers are queued and run from DeliverPending,
// which the app's loop calls before every frame. The game installs this back end
// at the start of a run (StartServices). Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/platform/ad_network.h"
#include "engine/platform/desktop_ad_network.h"

namespace game {

class BannerAdView;

struct ScreenAdSettings {
    eng::AdAvailability availability = eng::AdAvailability::Always;
    bool europeanUser = false;
    bool offline = false;
    /// Interstitials close by themselves when their countdown ends (headless runs).
    bool autoClose = false;
    /// Seconds of real time before an interstitial can be closed.
    float interstitialSeconds = 5;
    /// Seconds of real time a rewarded video plays before its reward.
    float rewardedSeconds = 6;
};

class ScreenAdNetwork : public eng::AdNetwork {
public:
    static constexpr const char* kConsentKey = "AdConsentStatus";

    ScreenAdSettings settings;

    void SetCallbacks(eng::AdCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
    eng::AdConsentStatus ConsentStatus() override;
    void QueryEuropeanUser(EuropeanUserAnswer answer) override;
    void RequestConsent(ConsentAnswer answer) override;
    void Initialise(int zone) override;
    bool InterstitialReady(std::string_view placement) override { return Ready(); }
    void ShowInterstitial(std::string_view placement) override;
    bool RewardedReady(std::string_view customId) override { return Ready(); }
    void ShowRewarded(std::string_view customId) override;
    void ShowBanner(std::string_view placement, eng::BannerPosition position) override;
    void HideBanner(eng::BannerPosition position) override;
    bool Reachable() override { return !settings.offline; }
    void DeliverPending() override;

    bool Initialised() const { return initialised_; }
    /// Forgets the start, the banner and anything queued (a new run; tests).
    void ResetRun();

private:
    bool Ready();
    void Queue(std::function<void()> call) { pending_.push_back(std::move(call)); }
    /// Queues callback `which` of the network's callbacks for `id`.
    void QueueEvent(eng::AdCallbacks::Event eng::AdCallbacks::*which, std::string id);

    eng::AdCallbacks callbacks_;
    bool initialised_ = false;
    uint64_t coin_ = 0x9e3779b97f4a7c15ull;
    eng::Ref<BannerAdView> banner_;
    bool bannerWanted_ = false;
    eng::BannerPosition bannerPosition_ = eng::BannerPosition::Bottom;
    std::vector<std::function<void()>> pending_;
};

/// The back end the game installs.
ScreenAdNetwork& GameAdNetwork();

}  // namespace game
