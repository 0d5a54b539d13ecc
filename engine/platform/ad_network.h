#pragma once
// The ad network: what the game's ad manager asks of an ad-mediation SDK. Each
// platform provides a back end (DesktopAdNetwork here; a phone build wraps its
// SDK); tests install one that records the calls.
//
// The contract every back end keeps:
// - Main thread only. Callbacks never run inside the call that causes them
//   (the ad manager stores its continuation after asking for a video): a back
//   end queues them and runs them from DeliverPending, which the app's loop
//   calls once per frame, before the frame.
// - Each privacy query answers exactly once, through DeliverPending.
// - Placement ids are the ad manager's ("int_finish", "Restart", "banner"...);
//   rewarded videos are asked for by custom id ("reward_relive"...).

#include <functional>
#include <string>
#include <string_view>

namespace eng {

/// The stored privacy-consent status, with the values the SDKs report.
enum class AdConsentStatus { NotDetermined = 0, Accepted = 1, Defined = 2, Failed = 3 };
enum class BannerPosition { Bottom = 0, Top = 1 };

/// The SDK's events; each receives a placement id (or custom id) and a message.
struct AdCallbacks {
    using Event = std::function<void(std::string_view id, std::string_view message)>;
    Event interstitialShown;
    Event interstitialClosed;
    Event rewardedOpened;
    Event rewardedClosed;
    Event rewardGiven;
    Event rewardAbandoned;
};

class AdNetwork {
public:
    using EuropeanUserAnswer = std::function<void(bool inEuropeanUnion, std::string_view message)>;
    using ConsentAnswer = std::function<void(AdConsentStatus status, std::string_view message)>;

    virtual ~AdNetwork() = default;

    /// Replaces the callbacks of the SDK's events.
    virtual void SetCallbacks(AdCallbacks callbacks) = 0;
    /// The privacy-consent status the SDK has stored from an earlier run.
    virtual AdConsentStatus ConsentStatus() = 0;
    /// Asks whether the user is in the European Union; `answer` runs once.
    virtual void QueryEuropeanUser(EuropeanUserAnswer answer) = 0;
    /// Asks the user for consent; `answer` runs once, when the user has answered.
    virtual void RequestConsent(ConsentAnswer answer) = 0;
    /// Starts the SDK; `zone` 0 is its international zone. Called once, after the privacy steps.
    virtual void Initialise(int zone) = 0;

    virtual bool InterstitialReady(std::string_view placement) = 0;
    /// Shows an interstitial; interstitialShown and interstitialClosed follow.
    virtual void ShowInterstitial(std::string_view placement) = 0;
    virtual bool RewardedReady(std::string_view customId) = 0;
    /// Shows a rewarded video; rewardedOpened, then rewardGiven or
    /// rewardAbandoned, then rewardedClosed follow.
    virtual void ShowRewarded(std::string_view customId) = 0;
    virtual void ShowBanner(std::string_view placement, BannerPosition position) = 0;
    virtual void HideBanner(BannerPosition position) = 0;

    /// The device has some internet reachability (adverts need it).
    virtual bool Reachable() = 0;

    /// Runs the callbacks and answers queued since the last call, in order.
    virtual void DeliverPending() = 0;

    /// The current World's installed back end (a World starts with the one
    /// installed before it was made), or the platform's default one. Never null.
    static AdNetwork& Current();
    /// Does not take ownership; Install(nullptr) goes back to the default.
    /// Returns the previous one (null when the default was in use).
    static AdNetwork* Install(AdNetwork* network);
};

}  // namespace eng
