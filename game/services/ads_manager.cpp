#include "game/services/ads_manager.h"

#include "engine/core/type_registry.h"
#include "engine/platform/ad_network.h"
#include "game/ui/quick_hint.h"
#include "game/ui/static_utils.h"

namespace game {

void ADSManager::Awake() {
    if (inst) return;  // a second manager stays inert
    inst = this;
    eng::AdCallbacks callbacks;
    callbacks.rewardedOpened = &RewardStart;
    callbacks.rewardGiven = &RewardDidGiven;
    callbacks.rewardAbandoned = &RewardDidAbandon;
    callbacks.rewardedClosed = &RewardDidClose;
    eng::AdNetwork::Current().SetCallbacks(std::move(callbacks));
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

void ADSManager::ResetTime() { s_last_show_ads_time = Clock::now(); }

void ADSManager::PlayVideo(VideoPos videoPos, std::function<void()> playEndCall) {
    eng::AdNetwork& network = eng::AdNetwork::Current();
    const char* id = CustomId(videoPos);
    if (!network.RewardedReady(id)) {
        if (QuickHint* hint = QuickHint::Inst()) hint->AddContent(StaticUtils::Language("@NotReady"), QuickHint::PosOffset::Middel);
        return;
    }
    network.ShowRewarded(id);
    VideoPlayEnd = std::move(playEndCall);
}

void ADSManager::RewardStart(std::string_view, std::string_view) {
    if (!RewardStartAction) return;
    std::function<void()> action = std::move(RewardStartAction);
    RewardStartAction = nullptr;
    action();
}

void ADSManager::RewardDidGiven(std::string_view, std::string_view) {
    if (!VideoPlayEnd) return;
    // Run from a copy: the reward may ask for the next video, which replaces VideoPlayEnd.
    std::function<void()> reward = VideoPlayEnd;
    reward();
    ResetTime();
}

void ADSManager::RewardDidAbandon(std::string_view, std::string_view) { VideoPlayEnd = nullptr; }

void ADSManager::RewardDidClose(std::string_view, std::string_view) { VideoPlayEnd = nullptr; }

}  // namespace game

ENG_REGISTER_COMPONENT(game::ADSManager)
