#pragma once
// AdNetwork: what the game asks of an ad-mediation back end. ADSManager is its only
// caller. A back end offers readiness checks and show calls by placement id, a
// banner, network reachability, the two privacy queries and the stored consent
// status, and reports back through the six callbacks, always on the main thread.
//
// Until the desktop back end (adverts drawn by the game's own UI) becomes the
// default, the default has nothing ready (ad_network.cpp). Tests install fakes.
// Main thread only.

#include <functional>
#include <string_view>

namespace game {

class AdNetwork {
public:
    /// The privacy-consent status the back end keeps.
    enum class ConsentStatus { NotDetermined = 0, Accepted = 1, Defined = 2, Failed = 3 };

    /// Each callback gets the placement id (or custom id) and a message text.
    using Callback = std::function<void(std::string_view id, std::string_view message)>;
    struct Callbacks {
        Callback interstitialShown;
        Callback interstitialClosed;
        Callback rewardOpened;
        Callback rewardClosed;
        Callback rewardGiven;
        Callback rewardAbandoned;
    };

    virtual ~AdNetwork() = default;

    virtual void RegisterCallbacks(Callbacks callbacks) = 0;
    virtual ConsentStatus StoredConsentStatus() = 0;
    /// Calls `answer` once with whether the user is in the European Union.
    virtual void AskIsEuropeanUser(std::function<void(bool result, std::string_view message)> answer) = 0;
    /// Obtains the user's consent; calls `answer` once when the user has answered.
    virtual void RequestConsent(std::function<void(ConsentStatus status, std::string_view message)> answer) = 0;
    /// Starts the back end; `zone` 0 is the international zone.
    virtual void Initialise(int zone) = 0;
    virtual bool IsInitialised() const = 0;

    virtual bool IsInterstitialReady(std::string_view placementId) = 0;
    virtual void ShowInterstitial(std::string_view placementId) = 0;
    virtual bool IsRewardedVideoReady(std::string_view customId) = 0;
    virtual void ShowRewardedVideo(std::string_view customId) = 0;
    virtual void ShowBanner(bool top, std::string_view placementId) = 0;
    virtual void HideBanner(bool top) = 0;

    /// Whether the device has any internet reachability.
    virtual bool IsReachable() = 0;

    /// The installed back end, or the desktop one when none is installed. Never null.
    static AdNetwork& Current();
    /// Does not take ownership; nullptr goes back to the default. Returns the previous one.
    static AdNetwork* Install(AdNetwork* network);
};

/// The value name of a consent status ("NotDetermined", "Accepted"...).
const char* ConsentStatusName(AdNetwork::ConsentStatus status);

}  // namespace game
