// The ad manager's rules on a scripted ad network: the privacy steps, interstitials
// (level rule, readiness, reachability, the 60 s cool-down counted from the first
// request, a close or a reward), rewarded videos (reward only through the reward
// callback, the not-ready hint) and the banner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/text.h"
#include "game/progress/game_fixture.h"
#include "game/progress/user_data.h"
#include "game/services/ads_manager.h"
#include "game/ui/quick_hint.h"
#include "game/ui/static_utils.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

/// Answers readiness as told and records every call; callbacks are fired by the test.
class ScriptedAdNetwork : public AdNetwork {
public:
    void RegisterCallbacks(Callbacks c) override { callbacks = std::move(c); }
    ConsentStatus StoredConsentStatus() override { return stored; }
    void AskIsEuropeanUser(std::function<void(bool, std::string_view)> answer) override {
        calls.push_back("eu?");
        answer(european, "");
    }
    void RequestConsent(std::function<void(ConsentStatus, std::string_view)> answer) override {
        calls.push_back("consent?");
        pendingConsent = std::move(answer);
    }
    void Initialise(int zone) override { calls.push_back("init " + std::to_string(zone)); }
    bool IsInitialised() const override { return true; }
    bool IsInterstitialReady(std::string_view) override { return ready; }
    void ShowInterstitial(std::string_view id) override { calls.push_back("interstitial " + std::string(id)); }
    bool IsRewardedVideoReady(std::string_view) override { return ready; }
    void ShowRewardedVideo(std::string_view id) override {
        calls.push_back("video " + std::string(id));
        if (callbacks.rewardOpened) callbacks.rewardOpened(id, "");
    }
    void ShowBanner(bool top, std::string_view id) override {
        calls.push_back(std::string("banner ") + (top ? "top " : "bottom ") + std::string(id));
    }
    void HideBanner(bool) override {}
    bool IsReachable() override { return reachable; }

    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }

    Callbacks callbacks;
    ConsentStatus stored = ConsentStatus::Accepted;
    bool european = false;
    bool ready = true;
    bool reachable = true;
    std::function<void(ConsentStatus, std::string_view)> pendingConsent;
    std::vector<std::string> calls;
};

class AdsManagerTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        eng::Screen::Set(540, 960);
        ADSManager::ResetClassState();
        AdNetwork::Install(&network);
    }
    void TearDown() override {
        AdNetwork::Install(nullptr);
        ADSManager::ResetClassState();
        GameFixture::TearDown();
    }
    ADSManager* Boot() { return eng::SceneObject::Create("Boot")->AddComponent<ADSManager>(); }
    /// Lets `seconds` of real time pass.
    void Wait(float seconds) { world->Frame(seconds); }
    bool Request(ADSManager::CBLoaction at = ADSManager::CBLoaction::int_finish) {
        return ADSManager::ShowChartBoost(at, [this] { ++continued; });
    }
    void Close() { network.callbacks.interstitialClosed("int_finish", ""); }

    ScriptedAdNetwork network;
    int continued = 0;
};

TEST_F(AdsManagerTest, PrivacyStepsStartTheNetworkOnceTheAnswerIsKnown) {
    struct Case {
        AdNetwork::ConsentStatus stored;
        bool european;
        std::vector<std::string> calls;
    };
    using S = AdNetwork::ConsentStatus;
    const std::vector<Case> cases = {
        {S::Accepted, false, {"init 0"}},
        {S::Defined, true, {"init 0"}},
        {S::NotDetermined, false, {"eu?", "init 0"}},
        {S::Failed, false, {"eu?", "init 0"}},
        {S::NotDetermined, true, {"eu?", "consent?"}},
    };
    for (const Case& c : cases) {
        NewWorld();
        ADSManager::ResetClassState();
        network.calls.clear();
        network.stored = c.stored;
        network.european = c.european;
        Boot();
        EXPECT_EQ(network.calls, c.calls) << static_cast<int>(c.stored) << " " << c.european;
    }
    // The consent answer starts the network whatever it is, and is logged.
    network.pendingConsent(S::Defined, "declined");
    EXPECT_EQ(network.calls.back(), "init 0");
    EXPECT_EQ(CountLogs(eng::LogLevel::Info, "===> accessPrivacyInforCallback Event result: Defined,declined"), 1);
}

TEST_F(AdsManagerTest, TheBannerShowsAtTheBottomHalfASecondAfterBootUnlessAdvertsAreRemoved) {
    Boot();
    for (int i = 0; i < 20; ++i) world->Frame(1.0f / 60);
    EXPECT_EQ(network.Count("banner bottom banner"), 0);
    for (int i = 0; i < 12; ++i) world->Frame(1.0f / 60);
    EXPECT_EQ(network.Count("banner bottom banner"), 1);

    UserData::SetNoAds();
    ADSManager::BannerShow();
    EXPECT_EQ(network.Count("banner"), 1);
}

TEST_F(AdsManagerTest, LevelsOneAndTwoNeverShowAnInterstitial) {
    Boot();
    for (int level : {1, 2}) {
        UserData::SetLatelyLevel(level);
        Wait(61);
        EXPECT_FALSE(Request(ADSManager::CBLoaction::Restart)) << level;
    }
    EXPECT_EQ(network.Count("interstitial"), 0);
    EXPECT_EQ(ADSManager::slastShowChartBoostLocation, ADSManager::CBLoaction::Restart);
}

TEST_F(AdsManagerTest, TheCoolDownCountsFromTheFirstRequestAndFromEachClose) {
    Boot();
    UserData::SetLatelyLevel(3);
    Wait(100);  // time before the first request does not count
    EXPECT_FALSE(Request());
    Wait(60);
    EXPECT_FALSE(Request()) << "60 s are not more than 60 s";
    Wait(1);
    EXPECT_TRUE(Request());
    EXPECT_EQ(network.calls.back(), "interstitial int_finish");
    EXPECT_EQ(continued, 0);
    Wait(5);
    Close();  // T: the close resets the clock and runs the continuation once
    EXPECT_EQ(continued, 1);
    Close();
    EXPECT_EQ(continued, 1);
    Wait(60);
    EXPECT_FALSE(Request());
    Wait(1);
    EXPECT_TRUE(Request());
}

TEST_F(AdsManagerTest, NoInterstitialWithoutAnAdvertANetworkOrWithAdvertsRemoved) {
    Boot();
    UserData::SetLatelyLevel(5);
    Request();
    Wait(61);
    network.ready = false;
    EXPECT_FALSE(Request());
    network.ready = true;
    network.reachable = false;
    EXPECT_FALSE(Request());
    network.reachable = true;
    UserData::SetNoAds();
    EXPECT_FALSE(Request());
    EXPECT_EQ(network.Count("interstitial"), 0);
}

TEST_F(AdsManagerTest, ARewardIsGivenOnlyThroughTheRewardCallbackAndBlocksInterstitialsForAMinute) {
    Boot();
    UserData::SetLatelyLevel(4);
    int rewards = 0, opened = 0;
    ADSManager::RewardStartAction = [&] { ++opened; };
    ADSManager::PlayVideo(ADSManager::VideoPos::reward_relive, [&] { ++rewards; });
    EXPECT_EQ(network.calls.back(), "video reward_relive");
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(ADSManager::RewardStartAction);
    Wait(61);
    network.callbacks.rewardGiven("reward_relive", "");  // T
    EXPECT_EQ(rewards, 1);
    network.callbacks.rewardClosed("reward_relive", "");
    network.callbacks.rewardGiven("reward_relive", "");  // closed: nothing to run
    EXPECT_EQ(rewards, 1);
    Wait(60);
    EXPECT_FALSE(Request());
    Wait(1);
    EXPECT_TRUE(Request());

    // Closed or abandoned early: no reward.
    ADSManager::PlayVideo(ADSManager::VideoPos::reward_fever, [&] { ++rewards; });
    network.callbacks.rewardAbandoned("reward_fever", "");
    network.callbacks.rewardGiven("reward_fever", "");
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerTest, WithoutAVideoTheNotReadyHintShowsAndTheRewardNeverComes) {
    Boot();
    network.ready = false;
    int rewards = 0;
    ADSManager::PlayVideo(ADSManager::VideoPos::reward_relive, [&] { ++rewards; });
    EXPECT_EQ(network.Count("video"), 0);
    ASSERT_TRUE(QuickHint::slef);
    ASSERT_TRUE(QuickHint::slef->last);
    EXPECT_EQ(QuickHint::slef->last->text->GetText(), StaticUtils::Language("@NotReady"));
    // A later reward of another video does not run the dropped one.
    network.ready = true;
    ADSManager::PlayVideo(ADSManager::VideoPos::reward_freecoin, [] {});
    network.callbacks.rewardGiven("reward_freecoin", "");
    EXPECT_EQ(rewards, 0);
    // Rewarded videos still play with adverts removed.
    UserData::SetNoAds();
    ADSManager::PlayVideo(ADSManager::VideoPos::reward_fever, [&] { ++rewards; });
    network.callbacks.rewardGiven("reward_fever", "");
    EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace game
