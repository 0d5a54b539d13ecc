#pragma once
// ADSManager: the game's only door to the ad network (banner, interstitials
// between levels under a cool-down, rewarded videos whose reward comes back as a
// callback). Boot adds it to its persistent object, so one instance lives for the
// whole run; apart from its creation step its operations and state are class-level.
//
// Provided so far: registration, the instance accessor (`inst`, the first
// ADSManager created), the enumerations, the constants, the class-level state
// and the rewarded videos, through the platform's ad network
// (engine/platform/ad_network.h). The privacy steps, the banner and the
// interstitials come with the game flow.

#include <chrono>
#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class ADSManager : public eng::Behaviour {
    ENG_TYPE(ADSManager)
public:
    enum class AdsPosition { Bottom = 0, Top = 1 };
    /// Interstitial locations; the value name is the placement id.
    enum class CBLoaction { int_finish = 1, int_restart = 2, BackGround = 3, Restart = 4 };
    /// Rewarded-video purposes; the value name is the custom id.
    enum class VideoPos { reward_relive = 0, reward_fever = 1, reward_freecoin = 2, reward_freecolor = 3 };

    using Clock = std::chrono::system_clock;

    static inline const char* const BannerId = "banner";
    /// Seconds that must pass between interstitials (strictly more).
    static constexpr int cbCoolTime = 60;

    /// The instance boot created; null before boot.
    static inline eng::Ref<ADSManager> inst;

    /// Moment of the last interstitial shown or closed or reward given.
    static inline Clock::time_point s_last_show_ads_time{};
    /// Location of the last interstitial request (recorded, not read).
    static inline CBLoaction slastShowChartBoostLocation = CBLoaction::int_finish;
    /// Continuation to run when the interstitial closes.
    static inline std::function<void()> CharBoostStopCall;
    /// Reward continuation of the rewarded video being shown.
    static inline std::function<void()> VideoPlayEnd;
    /// Runs once when a rewarded video opens; callers set it before PlayVideo.
    static inline std::function<void()> RewardStartAction;

    /// Asks for a rewarded video. Without one ready the "@NotReady" hint shows
    /// and `playEndCall` is dropped; otherwise the video shows and `playEndCall`
    /// waits in VideoPlayEnd for the reward-given callback.
    static void PlayVideo(VideoPos videoPos, std::function<void()> playEndCall);

    /// Back-end callbacks (placement or custom id and a message, both ignored).
    static void RewardStart(std::string_view id, std::string_view msg);
    static void RewardDidGiven(std::string_view id, std::string_view msg);
    static void RewardDidAbandon(std::string_view id, std::string_view msg);
    static void RewardDidClose(std::string_view id, std::string_view msg);

    /// The custom id of a rewarded-video purpose: its value name.
    static const char* CustomId(VideoPos videoPos);
    /// Sets s_last_show_ads_time to now.
    static void ResetTime();

    void Awake() override;
};

}  // namespace game
