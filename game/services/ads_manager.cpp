#include "game/services/ads_manager.h"

#include "engine/core/type_registry.h"
#include "game/services/ad_network.h"
#include "game/ui/quick_hint.h"
#include "game/ui/static_utils.h"

namespace game {

void ADSManager::Awake() {
    if (!inst) inst = this;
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
    AdNetwork& network = AdNetwork::Current();
    const char* id = CustomId(videoPos);
    if (!network.IsRewardedVideoReady(id)) {
        if (QuickHint* hint = QuickHint::Inst()) hint->AddContent(StaticUtils::Language("@NotReady"), QuickHint::PosOffset::Middel);
        return;
    }
    network.ShowRewardedVideo(id);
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
