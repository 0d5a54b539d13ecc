#pragma once
// DesktopAdNetwork: the ad network of the desktop build. Its adverts are drawn by
// the game's own UI above everything else:
//   interstitial    a full-screen advert card with a countdown; its close button
//                   shows when the countdown ends (headless runs close it then)
//   rewarded video  a full-screen card with a progress bar; the reward is given
//                   only when it has played to the end (then it closes itself);
//                   "SKIP" closes it early without the reward
//   banner          a strip along the bottom (or top) edge, once the network
//                   has started
//   consent dialog  accept / decline; the answer is kept in the settings store
//                   ("AdConsentStatus": 1 accepted, 2 declined)
// Readiness (per request) follows `readiness`; nothing is ready before the network
// is initialised. Reachability is false with `offline`. The user counts as being in
// the European Union with `europeanUser` (the consent dialog then shows until it is
// answered). Callbacks run on the main thread, from the adverts' own frames.

#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "game/services/ad_network.h"

namespace game {

class BannerAdView;

struct DesktopAdSettings {
    enum class Readiness { Always, Never, Random };
    Readiness readiness = Readiness::Always;
    bool europeanUser = false;
    bool offline = false;
    /// Interstitials close by themselves when their countdown ends (headless runs).
    bool autoClose = false;
    /// Seconds of real time before an interstitial can be closed.
    float interstitialSeconds = 5;
    /// Seconds of real time a rewarded video plays before its reward.
    float rewardedSeconds = 6;
};

/// Parses the --ads value ("always", "never", "random"); false for anything else.
bool ParseAdReadiness(const std::string& text, DesktopAdSettings::Readiness& out);

class DesktopAdNetwork : public AdNetwork {
public:
    static constexpr const char* kConsentKey = "AdConsentStatus";

    DesktopAdSettings settings;

    void RegisterCallbacks(Callbacks callbacks) override { callbacks_ = std::move(callbacks); }
    ConsentStatus StoredConsentStatus() override;
    void AskIsEuropeanUser(std::function<void(bool, std::string_view)> answer) override;
    void RequestConsent(std::function<void(ConsentStatus, std::string_view)> answer) override;
    void Initialise(int zone) override;
    bool IsInitialised() const override { return initialised_; }
    bool IsInterstitialReady(std::string_view placementId) override;
    void ShowInterstitial(std::string_view placementId) override;
    bool IsRewardedVideoReady(std::string_view customId) override;
    void ShowRewardedVideo(std::string_view customId) override;
    void ShowBanner(bool top, std::string_view placementId) override;
    void HideBanner(bool top) override;
    bool IsReachable() override { return !settings.offline; }

    /// Forgets the start and the banner (a new run; tests).
    void ResetRun();

    const Callbacks& GetCallbacks() const { return callbacks_; }

private:
    bool Ready();
    Callbacks callbacks_;
    bool initialised_ = false;
    eng::Ref<BannerAdView> banner_;
    bool bannerWanted_ = false;
    bool bannerTop_ = false;
};

/// The back end the game uses when no other is installed.
DesktopAdNetwork& DefaultAdNetwork();

}  // namespace game
