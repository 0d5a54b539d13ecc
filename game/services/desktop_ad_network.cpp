/*
 * Plays the part of an ad network by opening the game's own UI views and turning what happens in
 * them into the registered callbacks. A show call opens a view and hands it settings and closures,
 * and the closures later look up callbacks_ to tell the game. When no view can be opened, the
 * interstitial and video calls report an outcome themselves before they return, so the game is not
 * left waiting. Callbacks must be registered before adverts are shown, and Initialise must run
 * before anything counts as ready or a banner appears.
 */
#include "game/services/desktop_ad_network.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/services/ad_views.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {

// Null means no network was installed, and Current() then falls back to the default one.
AdNetwork*& Installed() {
    static AdNetwork* installed = nullptr;
    return installed;
}

void Run(const AdNetwork::Callback& callback, std::string_view id) {
    if (callback) callback(id, "");
}

/// Opens an advert view above every other view; null without a window manager.
template <class T>
T* OpenAdvert() {
    UIManager* manager = UIManager::GetInst();
    T* view = manager ? manager->OpenWindow<T>() : nullptr;
    if (view) view->GetTransform()->SetAsLastSibling();
    return view;
}

}  // namespace

const char* ConsentStatusName(AdNetwork::ConsentStatus status) {
    switch (status) {
        case AdNetwork::ConsentStatus::NotDetermined: return "NotDetermined";
        case AdNetwork::ConsentStatus::Accepted: return "Accepted";
        case AdNetwork::ConsentStatus::Defined: return "Defined";
        case AdNetwork::ConsentStatus::Failed: return "Failed";
    }
    return "Failed";
}

AdNetwork& AdNetwork::Current() {
    if (AdNetwork* installed = Installed()) return *installed;
    return DefaultAdNetwork();
}

AdNetwork* AdNetwork::Install(AdNetwork* network) {
    // The previous pointer goes back to the caller, who can restore it later; passing null brings
    // the default network back.
    AdNetwork* previous = Installed();
    Installed() = network;
    return previous;
}

DesktopAdNetwork& DefaultAdNetwork() {
    static DesktopAdNetwork network;
    return network;
}

// On false, out keeps its value, so a default set beforehand survives a mistyped word.
bool ParseAdReadiness(const std::string& text, DesktopAdSettings::Readiness& out) {
    if (text == "always") out = DesktopAdSettings::Readiness::Always;
    else if (text == "never") out = DesktopAdSettings::Readiness::Never;
    else if (text == "random") out = DesktopAdSettings::Readiness::Random;
    else return false;
    return true;
}

void DesktopAdNetwork::ResetRun() {
    initialised_ = false;
    bannerWanted_ = false;
    banner_.Reset(nullptr);
    callbacks_ = {};
}

AdNetwork::ConsentStatus DesktopAdNetwork::StoredConsentStatus() {
    eng::SettingsStore* store = eng::SettingsStore::Current();
    const int value = store ? store->GetInt(kConsentKey, 0) : 0;
    // A stored 7 or -1 lies outside 0 to 3 and reads as NotDetermined, so the cast never sees it.
    if (value < 0 || value > 3) return ConsentStatus::NotDetermined;
    return static_cast<ConsentStatus>(value);
}

void DesktopAdNetwork::AskIsEuropeanUser(std::function<void(bool, std::string_view)> answer) {
    if (answer) answer(settings.europeanUser, settings.europeanUser ? "configured: in the EU" : "configured: not in the EU");
}

void DesktopAdNetwork::RequestConsent(std::function<void(ConsentStatus, std::string_view)> answer) {
    ConsentDialogView* dialog = OpenAdvert<ConsentDialogView>();
    if (!dialog) {
        if (answer) answer(ConsentStatus::Failed, "the consent dialog could not be shown");
        return;
    }
    dialog->onAnswer = [answer](ConsentStatus status) {
        // Kept before the answer runs, so a StoredConsentStatus call made from inside the answer
        // already sees the choice.
        if (eng::SettingsStore* store = eng::SettingsStore::Current()) {
            store->SetInt(kConsentKey, static_cast<int>(status));
        }
        if (answer) answer(status, status == ConsentStatus::Accepted ? "accepted" : "declined");
    };
}

void DesktopAdNetwork::Initialise(int zone) {
    if (initialised_) return;
    eng::Log::Info("ads: desktop ad network started (zone " + std::to_string(zone) + ")");
    initialised_ = true;
    // A banner asked for before the start (while the consent dialog waits) shows now.
    if (bannerWanted_) ShowBanner(bannerTop_, "banner");
}

bool DesktopAdNetwork::Ready() {
    if (!initialised_) return false;
    switch (settings.readiness) {
        case DesktopAdSettings::Readiness::Always: return true;
        case DesktopAdSettings::Readiness::Never: return false;
        case DesktopAdSettings::Readiness::Random: return eng::Random::Range(0, 2) == 1;
    }
    return false;
}

bool DesktopAdNetwork::IsInterstitialReady(std::string_view) { return Ready(); }
bool DesktopAdNetwork::IsRewardedVideoReady(std::string_view) { return Ready(); }

void DesktopAdNetwork::ShowInterstitial(std::string_view placementId) {
    // The closures below outlive this call, while placementId may point to text that does not,
    // hence the copy.
    const std::string id(placementId);
    InterstitialAdView* view = OpenAdvert<InterstitialAdView>();
    if (!view) {
        // Nothing to show: the game must still go on.
        Run(callbacks_.interstitialShown, id);
        Run(callbacks_.interstitialClosed, id);
        return;
    }
    view->seconds = settings.interstitialSeconds;
    view->autoClose = settings.autoClose;
    view->onClosed = [this, id] { Run(callbacks_.interstitialClosed, id); };
    // Reported last, when the view already has its times and close handler, in case the game
    // reacts at once.
    Run(callbacks_.interstitialShown, id);
}

void DesktopAdNetwork::ShowRewardedVideo(std::string_view customId) {
    const std::string id(customId);
    RewardedAdView* view = OpenAdvert<RewardedAdView>();
    if (!view) {
        Run(callbacks_.rewardOpened, id);
        // Abandoned rather than given: with no video played, the game hears an ending but the
        // reward callback does not run.
        Run(callbacks_.rewardAbandoned, id);
        Run(callbacks_.rewardClosed, id);
        return;
    }
    view->seconds = settings.rewardedSeconds;
    view->onRewarded = [this, id] { Run(callbacks_.rewardGiven, id); };
    view->onAbandoned = [this, id] { Run(callbacks_.rewardAbandoned, id); };
    view->onClosed = [this, id] { Run(callbacks_.rewardClosed, id); };
    Run(callbacks_.rewardOpened, id);
}

void DesktopAdNetwork::ShowBanner(bool top, std::string_view) {
    // Recorded even before the start, so Initialise can replay the request with the edge last
    // asked for.
    bannerWanted_ = true;
    bannerTop_ = top;
    if (!initialised_) return;
    if (!banner_) banner_ = OpenAdvert<BannerAdView>();
    if (banner_) banner_->PlaceAtTop(top);
}

void DesktopAdNetwork::HideBanner(bool top) {
    // A request for the other edge is ignored: with the banner at the bottom, HideBanner(true)
    // leaves it up.
    if (bannerTop_ != top) return;
    bannerWanted_ = false;
    if (banner_) {
        banner_->Close();
        banner_.Reset(nullptr);
    }
}

}  // namespace game
