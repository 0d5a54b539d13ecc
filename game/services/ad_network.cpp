/*
 * Holds the pointer to the installed ad back end and a stand-by one that shows nothing. Current()
 * picks between them on each call, so a change made through Install takes effect at the next call.
 * The stand-by answers its privacy queries at once, inside the call, so a caller waiting on an
 * answer is not left hanging.
 */
#include "game/services/ad_network.h"

namespace game {

namespace {

// Until the desktop back end arrives: nothing is ever ready, so every request takes
// the "not ready" path of the ad manager, and every call is harmless.
class NoAdNetwork : public AdNetwork {
public:
    void RegisterCallbacks(Callbacks) override {}
    ConsentStatus StoredConsentStatus() override { return ConsentStatus::Defined; }
    void AskIsEuropeanUser(std::function<void(bool, std::string_view)> answer) override {
        // Reports "not European" before returning, so the caller's continuation runs inside its
        // own request.
        if (answer) answer(false, "");
    }
    void RequestConsent(std::function<void(ConsentStatus, std::string_view)> answer) override {
        if (answer) answer(ConsentStatus::Defined, "");
    }
    void Initialise(int) override { initialised_ = true; }
    bool IsInitialised() const override { return initialised_; }
    bool IsInterstitialReady(std::string_view) override { return false; }
    void ShowInterstitial(std::string_view) override {}
    bool IsRewardedVideoReady(std::string_view) override { return false; }
    void ShowRewardedVideo(std::string_view) override {}
    void ShowBanner(bool, std::string_view) override {}
    void HideBanner(bool) override {}
    bool IsReachable() override { return true; }

private:
    bool initialised_ = false;
};

// Returns a reference to the pointer itself, which lets Install assign through it.
AdNetwork*& Installed() {
    static AdNetwork* installed = nullptr;
    return installed;
}

}  // namespace

AdNetwork& AdNetwork::Current() {
    static NoAdNetwork none;
    AdNetwork* installed = Installed();
    return installed ? *installed : none;
}

AdNetwork* AdNetwork::Install(AdNetwork* network) {
    AdNetwork* previous = Installed();
    // Only the pointer is stored, so the network must outlive its installation. Passing the
    // returned pointer to Install later restores the earlier state.
    Installed() = network;
    return previous;
}

const char* ConsentStatusName(AdNetwork::ConsentStatus status) {
    switch (status) {
        case AdNetwork::ConsentStatus::NotDetermined: return "NotDetermined";
        case AdNetwork::ConsentStatus::Accepted: return "Accepted";
        case AdNetwork::ConsentStatus::Defined: return "Defined";
        case AdNetwork::ConsentStatus::Failed: return "Failed";
    }
    return "NotDetermined";
}

}  // namespace game
