#pragma once
// ADSManager: the game's only door to the ad network (eng::AdNetwork): the privacy steps
// and the start of the network, the bottom banner, interstitials between levels
// under a 60-second cool-down, and rewarded videos whose reward comes back as a
// callback. Boot adds it to its persistent object, so one instance lives for the
// whole run; apart from its creation step and the two privacy callbacks its
// operations and state are class-level.
//
// The cool-down clock is the engine's real-time clock (eng::Time::
// RealtimeSinceStartup: wall time in a window, fixed steps headless), so headless
// runs are deterministic. It starts with the first use of the class-level state:
// the first interstitial request, the first rewarded video shown or the first
// callback of the network, whichever comes first.
//
// Continuations handed in are stored until the network calls back (main thread).

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world_slot.h"
#include "engine/platform/ad_network.h"

namespace game {

/// The value name of a consent status ("NotDetermined", "Accepted"...).
const char* ConsentStatusName(eng::AdConsentStatus status);

class ADSManager : public eng::Behaviour {
    ENG_TYPE(ADSManager)
public:
    enum class AdsPosition { Bottom = 0, Top = 1 };
    /// Interstitial locations; the value name is the placement id.
    enum class CBLoaction { int_finish = 1, int_restart = 2, BackGround = 3, Restart = 4 };
    /// Rewarded-video purposes; the value name is the custom id.
    enum class VideoPos { reward_relive = 0, reward_fever = 1, reward_freecoin = 2, reward_freecolor = 3 };

    static inline const char* const BannerId = "banner";
    /// Seconds that must pass between interstitials (strictly more).
    static constexpr int cbCoolTime = 60;
    /// Seconds after creation at which the bottom banner shows (game time).
    static constexpr float kBannerDelay = 0.5f;

    /// The instance boot created; null before boot.
    static inline eng::WorldRef<ADSManager> inst;

    /// Real-time seconds of the last interstitial shown or closed or reward given;
    /// empty until the class-level state is first used.
    static inline eng::WorldSlot<std::optional<double>> s_last_show_ads_time;
    /// Location of the last interstitial request (recorded, not read).
    static inline eng::WorldSlot<CBLoaction> slastShowChartBoostLocation{eng::NewWorlds::StartFresh,
                                                                         CBLoaction::int_finish};
    /// Continuation to run when the interstitial closes.
    static inline eng::WorldSlot<std::function<void()>> CharBoostStopCall;
    /// Reward continuation of the rewarded video being shown.
    static inline eng::WorldSlot<std::function<void()>> VideoPlayEnd;
    /// Runs once when a rewarded video opens; callers set it before PlayVideo.
    static inline eng::WorldSlot<std::function<void()>> RewardStartAction;

    /// Asks for an interstitial at `location`. True: an advert shows and `StopAction`
    /// runs when it closes. False: no advert (adverts removed, level below 3, none
    /// ready, no network, cool-down not over); the caller continues at once.
    static bool ShowChartBoost(CBLoaction location = CBLoaction::int_finish, std::function<void()> StopAction = {});
    /// Asks for a rewarded video; `playEndCall` runs when the reward is given. With
    /// no video ready the "@NotReady" hint shows and `playEndCall` is dropped.
    static void PlayVideo(VideoPos videoPos, std::function<void()> playEndCall);
    /// Shows the banner "banner" at the top or the bottom; nothing when adverts are removed.
    static void BannerShow(AdsPosition mAdPos = AdsPosition::Bottom);
    static void HideAds(AdsPosition mAdPos = AdsPosition::Bottom);
    /// The cool-down clock to now.
    static void ResetTime();

    // ---- network callbacks (placement id and message ignored) ----
    static void OnInterstitialStart(std::string_view id, std::string_view msg);
    static void OnInterstitialStop(std::string_view id, std::string_view msg);
    static void RewardStart(std::string_view id, std::string_view msg);
    static void RewardDidGiven(std::string_view id, std::string_view msg);
    static void RewardDidAbandon(std::string_view id, std::string_view msg);
    static void RewardDidClose(std::string_view id, std::string_view msg);

    // ---- privacy callbacks (on the instance) ----
    void isEuropeanUserCallback(bool result, std::string_view msg);
    void accessPrivacyInforCallback(eng::AdConsentStatus status, std::string_view msg);

    /// The six callbacks the manager registers with the network.
    static eng::AdCallbacks NetworkCallbacks();

    static const char* PlacementId(CBLoaction location);
    static const char* CustomId(VideoPos videoPos);
    /// Seconds of real time since the cool-down clock was last set (starting it now
    /// if it has not started).
    static double SecondsSinceLastAd();
    /// Forgets the class-level state (a new run; tests).
    static void ResetClassState();

    void Awake() override;

private:
    /// The first use of the class-level state starts the cool-down clock.
    static void TouchClassState();
    static void InitNetwork();
};

}  // namespace game
