/*
 * Decides when adverts may run and carries the game's continuations across to the network's
 * callbacks. Awake registers the callbacks first, then starts the network, at once when a consent
 * answer is stored and otherwise after the privacy queries. Requests store a continuation in a
 * class-level slot, and a later callback runs or drops it. Interstitials and rewards share one
 * clock, against which ShowChartBoost measures its cool-down.
 */
#include "game/services/ads_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "game/progress/user_data.h"
#include "game/ui/quick_hint.h"
#include "game/ui/static_utils.h"

namespace game {

namespace {

/// Runs a stored continuation from a moved local, so a continuation that stores a
/// new one (a next request) is not wiped afterwards.
void RunOnce(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> call = std::move(slot);
    slot = nullptr;
    call();
}

eng::BannerPosition ToBannerPosition(ADSManager::AdsPosition position) {
    return position == ADSManager::AdsPosition::Top ? eng::BannerPosition::Top : eng::BannerPosition::Bottom;
}

}  // namespace

const char* ConsentStatusName(eng::AdConsentStatus status) {
    switch (status) {
        case eng::AdConsentStatus::NotDetermined: return "NotDetermined";
        case eng::AdConsentStatus::Accepted: return "Accepted";
        case eng::AdConsentStatus::Defined: return "Defined";
        case eng::AdConsentStatus::Failed: return "Failed";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Failed";
}

const char* ADSManager::PlacementId(CBLoaction location) {
    switch (location) {
        case CBLoaction::int_finish: return "int_finish";
        case CBLoaction::int_restart: return "int_restart";
        case CBLoaction::BackGround: return "BackGround";
        case CBLoaction::Restart: return "Restart";
    }
    return "int_finish";
}

const char* ADSManager::CustomId(VideoPos videoPos) {
    switch (videoPos) {
        case VideoPos::reward_relive: return "reward_relive";
        case VideoPos::reward_fever: return "reward_fever";
        case VideoPos::reward_freecoin: return "reward_freecoin";
        case VideoPos::reward_freecolor: return "reward_freecolor";
    }
    return "reward_relive";
}

// Fills the clock only when it is empty, so later calls change nothing. If the first use is an
// interstitial request at 10 s, zero seconds have passed and it is refused; the cool-down is over
// only after 70 s.
void ADSManager::TouchClassState() {
    if (!s_last_show_ads_time.Get()) s_last_show_ads_time.Get() = eng::Time::RealtimeSinceStartup();
}

void ADSManager::ResetTime() { s_last_show_ads_time.Get() = eng::Time::RealtimeSinceStartup(); }

double ADSManager::SecondsSinceLastAd() {
    TouchClassState();
    return eng::Time::RealtimeSinceStartup() - *s_last_show_ads_time.Get();
}

void ADSManager::ResetClassState() {
    s_last_show_ads_time.Get().reset();
    slastShowChartBoostLocation.Get() = CBLoaction::int_finish;
    CharBoostStopCall.Get() = nullptr;
    VideoPlayEnd.Get() = nullptr;
    RewardStartAction.Get() = nullptr;
}

void ADSManager::Awake() {
    if (inst) return;  // a second manager stays inert
    inst = this;
    eng::AdNetwork& network = eng::AdNetwork::Current();
    network.SetCallbacks(NetworkCallbacks());
    // BannerShow checks IsNoAds when the delay ends, not now, so adverts removed in between are
    // respected.
    StaticUtils::DelayToDo(this, kBannerDelay, [] { BannerShow(AdsPosition::Bottom); });
    const eng::AdConsentStatus status = network.ConsentStatus();
    if (status == eng::AdConsentStatus::Accepted || status == eng::AdConsentStatus::Defined) {
        InitNetwork();
        return;
    }
    eng::Ref<ADSManager> self(this);
    network.QueryEuropeanUser([self](bool result, std::string_view msg) {
        if (self) self->isEuropeanUserCallback(result, msg);
    });
}

eng::AdCallbacks ADSManager::NetworkCallbacks() {
    // The order must match the fields of AdCallbacks. The six functions share one signature, so
    // their types wouldn't reveal a swapped pair.
    return {&OnInterstitialStart, &OnInterstitialStop, &RewardStart,
            &RewardDidClose,      &RewardDidGiven,     &RewardDidAbandon};
}

void ADSManager::InitNetwork() { eng::AdNetwork::Current().Initialise(0); }

void ADSManager::isEuropeanUserCallback(bool result, std::string_view msg) {
    // Outside the European Union no consent is asked for; inside it the start waits for the
    // answer.
    if (!result) {
        InitNetwork();
        return;
    }
    eng::Ref<ADSManager> self(this);
    eng::AdNetwork::Current().RequestConsent([self](eng::AdConsentStatus status, std::string_view answer) {
        if (self) self->accessPrivacyInforCallback(status, answer);
    });
}

void ADSManager::accessPrivacyInforCallback(eng::AdConsentStatus status, std::string_view msg) {
    // The network starts whatever the answer was; here the status only goes to the log.
    InitNetwork();
    eng::Log::Info("===> accessPrivacyInforCallback Event result: " + std::string(ConsentStatusName(status)) + "," +
                   std::string(msg));
}

bool ADSManager::ShowChartBoost(CBLoaction location, std::function<void()> StopAction) {
    TouchClassState();
    slastShowChartBoostLocation.Get() = location;
    if (UserData::IsNoAds() || UserData::latelyLevel() < 3) return false;
    CharBoostStopCall.Get() = std::move(StopAction);
    eng::AdNetwork& network = eng::AdNetwork::Current();
    const char* placement = PlacementId(location);
    if (!network.InterstitialReady(placement)) return false;
    if (!network.Reachable()) return false;
    if (SecondsSinceLastAd() <= cbCoolTime) return false;
    // Set before the advert shows, so another request during it is refused. OnInterstitialStop
    // sets it again: shown at 100 s and closed at 108 s, the next may come only after 168 s.
    ResetTime();
    network.ShowInterstitial(placement);
    return true;
}

void ADSManager::PlayVideo(VideoPos videoPos, std::function<void()> playEndCall) {
    eng::AdNetwork& network = eng::AdNetwork::Current();
    const char* id = CustomId(videoPos);
    // Returning here doesn't start the cool-down clock, because TouchClassState comes later.
    if (!network.RewardedReady(id)) {
        if (QuickHint* hint = QuickHint::Inst()) {
            hint->AddContent(StaticUtils::Language("@NotReady"), QuickHint::PosOffset::Middel);
        }
        return;
    }
    TouchClassState();
    network.ShowRewarded(id);
    VideoPlayEnd.Get() = std::move(playEndCall);
}

void ADSManager::BannerShow(AdsPosition mAdPos) {
    if (UserData::IsNoAds()) return;
    eng::AdNetwork::Current().ShowBanner(BannerId, ToBannerPosition(mAdPos));
}

// Has no IsNoAds check, so a banner already up can still be hidden once adverts are removed.
void ADSManager::HideAds(AdsPosition mAdPos) { eng::AdNetwork::Current().HideBanner(ToBannerPosition(mAdPos)); }

void ADSManager::OnInterstitialStart(std::string_view, std::string_view) { TouchClassState(); }

void ADSManager::OnInterstitialStop(std::string_view, std::string_view) {
    // The clock is reset first, so a continuation that asks for another interstitial already meets
    // the new cool-down.
    ResetTime();
    RunOnce(CharBoostStopCall.Get());
}

void ADSManager::RewardStart(std::string_view, std::string_view) {
    TouchClassState();
    RunOnce(RewardStartAction.Get());
}

void ADSManager::RewardDidGiven(std::string_view, std::string_view) {
    TouchClassState();
    if (!VideoPlayEnd.Get()) return;
    // It stays set: run a copy, so the continuation may replace it safely.
    std::function<void()> call = VideoPlayEnd.Get();
    call();
    // Restarts the cool-down at the reward, so no interstitial follows within 60 seconds. With no
    // continuation stored, the method has already returned and the clock stays as it was.
    ResetTime();
}

void ADSManager::RewardDidAbandon(std::string_view, std::string_view) {
    TouchClassState();
    VideoPlayEnd.Get() = nullptr;
}

void ADSManager::RewardDidClose(std::string_view, std::string_view) {
    TouchClassState();
    // A reward reported after this finds an empty slot and gives nothing, so the network must
    // report the reward before the close.
    VideoPlayEnd.Get() = nullptr;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ADSManager)
