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

}  // namespace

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

void ADSManager::TouchClassState() {
    if (!s_last_show_ads_time) s_last_show_ads_time = eng::Time::RealtimeSinceStartup();
}

void ADSManager::ResetTime() { s_last_show_ads_time = eng::Time::RealtimeSinceStartup(); }

double ADSManager::SecondsSinceLastAd() {
    TouchClassState();
    return eng::Time::RealtimeSinceStartup() - *s_last_show_ads_time;
}

void ADSManager::ResetClassState() {
    s_last_show_ads_time.reset();
    slastShowChartBoostLocation = CBLoaction::int_finish;
    CharBoostStopCall = nullptr;
    VideoPlayEnd = nullptr;
    RewardStartAction = nullptr;
}

void ADSManager::Awake() {
    if (inst) return;  // a second manager stays inert
    inst = this;
    AdNetwork& network = AdNetwork::Current();
    network.RegisterCallbacks(NetworkCallbacks());
    StaticUtils::DelayToDo(this, kBannerDelay, [] { BannerShow(AdsPosition::Bottom); });
    const AdNetwork::ConsentStatus status = network.StoredConsentStatus();
    if (status == AdNetwork::ConsentStatus::Accepted || status == AdNetwork::ConsentStatus::Defined) {
        InitNetwork();
        return;
    }
    eng::Ref<ADSManager> self(this);
    network.AskIsEuropeanUser([self](bool result, std::string_view msg) {
        if (self) self->isEuropeanUserCallback(result, msg);
    });
}

AdNetwork::Callbacks ADSManager::NetworkCallbacks() {
    return {&OnInterstitialStart, &OnInterstitialStop, &RewardStart, &RewardDidClose, &RewardDidGiven,
            &RewardDidAbandon};
}

void ADSManager::InitNetwork() { AdNetwork::Current().Initialise(0); }

void ADSManager::isEuropeanUserCallback(bool result, std::string_view msg) {
    if (!result) {
        InitNetwork();
        return;
    }
    eng::Ref<ADSManager> self(this);
    AdNetwork::Current().RequestConsent([self](AdNetwork::ConsentStatus status, std::string_view answer) {
        if (self) self->accessPrivacyInforCallback(status, answer);
    });
}

void ADSManager::accessPrivacyInforCallback(AdNetwork::ConsentStatus status, std::string_view msg) {
    InitNetwork();
    eng::Log::Info("===> accessPrivacyInforCallback Event result: " + std::string(ConsentStatusName(status)) + "," +
                   std::string(msg));
}

bool ADSManager::ShowChartBoost(CBLoaction location, std::function<void()> StopAction) {
    TouchClassState();
    slastShowChartBoostLocation = location;
    if (UserData::IsNoAds() || UserData::latelyLevel() < 3) return false;
    CharBoostStopCall = std::move(StopAction);
    AdNetwork& network = AdNetwork::Current();
    const char* placement = PlacementId(location);
    if (!network.IsInterstitialReady(placement)) return false;
    if (!network.IsReachable()) return false;
    if (SecondsSinceLastAd() <= cbCoolTime) return false;
    ResetTime();
    network.ShowInterstitial(placement);
    return true;
}

void ADSManager::PlayVideo(VideoPos videoPos, std::function<void()> playEndCall) {
    AdNetwork& network = AdNetwork::Current();
    const char* id = CustomId(videoPos);
    if (!network.IsRewardedVideoReady(id)) {
        if (QuickHint* hint = QuickHint::Inst()) {
            hint->AddContent(StaticUtils::Language("@NotReady"), QuickHint::PosOffset::Middel);
        }
        return;
    }
    TouchClassState();
    network.ShowRewardedVideo(id);
    VideoPlayEnd = std::move(playEndCall);
}

void ADSManager::BannerShow(AdsPosition mAdPos) {
    if (UserData::IsNoAds()) return;
    AdNetwork::Current().ShowBanner(mAdPos == AdsPosition::Top, BannerId);
}

void ADSManager::HideAds(AdsPosition mAdPos) { AdNetwork::Current().HideBanner(mAdPos == AdsPosition::Top); }

void ADSManager::OnInterstitialStart(std::string_view, std::string_view) { TouchClassState(); }

void ADSManager::OnInterstitialStop(std::string_view, std::string_view) {
    ResetTime();
    RunOnce(CharBoostStopCall);
}

void ADSManager::RewardStart(std::string_view, std::string_view) {
    TouchClassState();
    RunOnce(RewardStartAction);
}

void ADSManager::RewardDidGiven(std::string_view, std::string_view) {
    TouchClassState();
    if (!VideoPlayEnd) return;
    // It stays set: run a copy, so the continuation may replace it safely.
    std::function<void()> call = VideoPlayEnd;
    call();
    ResetTime();
}

void ADSManager::RewardDidAbandon(std::string_view, std::string_view) {
    TouchClassState();
    VideoPlayEnd = nullptr;
}

void ADSManager::RewardDidClose(std::string_view, std::string_view) {
    TouchClassState();
    VideoPlayEnd = nullptr;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ADSManager)
