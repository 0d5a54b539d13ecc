#pragma once
// The desktop's ad network: no SDK and no adverts on screen. Availability is
// set by the command line (--ads always|never|random; always by default):
// readiness answers follow it ("random" flips a coin on each question, from a
// generator of its own so the game's random stream is untouched). A shown
// interstitial or video closes at once, through the queued callbacks: a video
// counts as watched to the end (opened, reward given, closed). Consent is
// taken as given: nothing is stored (not determined), the user is not in the
// European Union, and a consent request answers accepted. The network is
// always reachable. Calls are logged.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/ad_network.h"

namespace eng {

enum class AdAvailability { Always, Never, Random };

/// "always", "never" or "random"; false for anything else.
bool ParseAdAvailability(std::string_view text, AdAvailability& out);

class DesktopAdNetwork : public AdNetwork {
public:
    void SetCallbacks(AdCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
    AdConsentStatus ConsentStatus() override { return AdConsentStatus::NotDetermined; }
    void QueryEuropeanUser(EuropeanUserAnswer answer) override;
    void RequestConsent(ConsentAnswer answer) override;
    void Initialise(int zone) override;
    bool InterstitialReady(std::string_view placement) override { return Available(); }
    void ShowInterstitial(std::string_view placement) override;
    bool RewardedReady(std::string_view customId) override { return Available(); }
    void ShowRewarded(std::string_view customId) override;
    void ShowBanner(std::string_view placement, BannerPosition position) override;
    void HideBanner(BannerPosition position) override;
    bool Reachable() override { return true; }
    void DeliverPending() override;

    void SetAvailability(AdAvailability availability) { availability_ = availability; }
    AdAvailability Availability() const { return availability_; }
    bool Initialised() const { return initialised_; }
    /// The banner shown at each position (BannerPosition as index); "" for none.
    const std::string& Banner(BannerPosition position) const { return banners_[static_cast<int>(position)]; }

private:
    bool Available();
    void Queue(std::function<void()> call) { pending_.push_back(std::move(call)); }

    AdCallbacks callbacks_;
    AdAvailability availability_ = AdAvailability::Always;
    uint64_t coin_ = 0x9e3779b97f4a7c15ull;
    bool initialised_ = false;
    std::string banners_[2];
    std::vector<std::function<void()>> pending_;
};

}  // namespace eng
