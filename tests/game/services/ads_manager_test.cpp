// The ad manager's rules on a fake ad network (the test plays the SDK's side): the privacy steps, interstitials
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
#include "game/progress/user_data.h"
#include "game/services/ads_manager.h"
#include "game/ui/quick_hint.h"
#include "game/ui/static_utils.h"
#include "game/ui/ui_manager.h"
#include "tests/game/support/game_fixture.h"
#include "tests/support/fake_ad_network.h"

namespace game {
namespace {

class AdsManagerTest : public testing::GameFixture {
protected:
    void SetUp() override {
        eng::AdNetwork::Install(&network);  // before the World: each World the test makes has it
        GameFixture::SetUp();
        eng::Screen::Set(540, 960);
        ADSManager::ResetClassState();
    }
    void TearDown() override {
        ADSManager::ResetClassState();
        GameFixture::TearDown();
        eng::AdNetwork::Install(nullptr);  // after the World: the one installed before it
    }
    ADSManager* Boot() { return eng::SceneObject::Create("Boot")->AddComponent<ADSManager>(); }
    /// Lets `seconds` of real time pass.
    void Wait(float seconds) { world->Frame(seconds); }
    bool Request(ADSManager::CBLoaction at = ADSManager::CBLoaction::int_finish) {
        return ADSManager::ShowChartBoost(at, [this] { ++continued; });
    }
    void Close() {
        network.FireInterstitialClosed("int_finish");
        network.DeliverPending();
    }
    void Fire(void (testsupport::FakeAdNetwork::*fire)(const std::string&), const std::string& id) {
        (network.*fire)(id);
        network.DeliverPending();
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : network.calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }

    testsupport::FakeAdNetwork network;
    int continued = 0;
};

TEST_F(AdsManagerTest, PrivacyStepsStartTheNetworkOnceTheAnswerIsKnown) {
    struct Case {
        eng::AdConsentStatus stored;
        bool european;
        std::vector<std::string> calls;
    };
    using S = eng::AdConsentStatus;
    // A stored Accepted or Defined starts the network at once; NotDetermined and Failed first ask
    // whether the user is European. The last row must stay last: it ends with the consent request
    // open, and the lines after the loop answer it.
    const std::vector<Case> cases = {
        {S::Accepted, false, {"initialise 0"}},
        {S::Defined, true, {"initialise 0"}},
        {S::NotDetermined, false, {"query european user", "initialise 0"}},
        {S::Failed, false, {"query european user", "initialise 0"}},
        {S::NotDetermined, true, {"query european user", "request consent"}},
    };
    for (const Case& c : cases) {
        // A new world and cleared class state make each row boot like a first run.
        NewWorld();
        ADSManager::ResetClassState();
        network.calls.clear();
        network.consent = c.stored;
        Boot();
        // Also sent in the rows that asked no question; their expected calls show that it changes
        // nothing there.
        network.AnswerEuropeanUser(c.european);
        network.DeliverPending();
        EXPECT_EQ(network.calls, c.calls) << static_cast<int>(c.stored) << " " << c.european;
    }
    // The consent answer starts the network whatever it is, and is logged.
    network.AnswerConsent(S::Defined);
    network.DeliverPending();
    EXPECT_EQ(network.calls.back(), "initialise 0");
    EXPECT_EQ(CountLogs(eng::LogLevel::Info, "===> accessPrivacyInforCallback Event result: Defined,test"), 1);
}

TEST_F(AdsManagerTest, TheBannerShowsAtTheBottomHalfASecondAfterBootUnlessAdvertsAreRemoved) {
    Boot();
    // 20 frames are 0.33 s, before the half second. The 12 below bring it to 32 frames, 0.53 s,
    // just past it.
    for (int i = 0; i < 20; ++i) world->Frame(1.0f / 60);
    EXPECT_EQ(Count("show banner banner bottom"), 0);
    for (int i = 0; i < 12; ++i) world->Frame(1.0f / 60);
    EXPECT_EQ(Count("show banner banner bottom"), 1);

    UserData::SetNoAds();
    ADSManager::BannerShow();
    // The shorter prefix matches any banner call, so the count staying at 1 means that BannerShow
    // added none.
    EXPECT_EQ(Count("show banner"), 1);
}

TEST_F(AdsManagerTest, LevelsOneAndTwoNeverShowAnInterstitial) {
    Boot();
    for (int level : {1, 2}) {
        UserData::SetLatelyLevel(level);
        Wait(61);
        EXPECT_FALSE(Request(ADSManager::CBLoaction::Restart)) << level;
    }
    EXPECT_EQ(Count("show interstitial"), 0);
    EXPECT_EQ(ADSManager::slastShowChartBoostLocation.Get(), ADSManager::CBLoaction::Restart);
}

TEST_F(AdsManagerTest, TheCoolDownCountsFromTheFirstRequestAndFromEachClose) {
    Boot();
    UserData::SetLatelyLevel(3);
    Wait(100);  // time before the first request does not count
    // The first request starts the clock and is refused, although 100 s have already passed.
    EXPECT_FALSE(Request());
    Wait(60);
    EXPECT_FALSE(Request()) << "60 s are not more than 60 s";
    // Now 61 s after the first request; the limit must be exceeded, not just reached.
    Wait(1);
    EXPECT_TRUE(Request());
    EXPECT_EQ(network.calls.back(), "show interstitial int_finish");
    // The continuation waits for the close and does not run when the advert appears.
    EXPECT_EQ(continued, 0);
    Wait(5);
    Close();  // T: the close resets the clock and runs the continuation once
    EXPECT_EQ(continued, 1);
    // The first close used up the continuation, so a second one finds nothing to run.
    Close();
    EXPECT_EQ(continued, 1);
    // Counted from the close: refused at 60 s, shown at 61 s. The 5 s the advert was open do not
    // count.
    Wait(60);
    EXPECT_FALSE(Request());
    Wait(1);
    EXPECT_TRUE(Request());
}

TEST_F(AdsManagerTest, NoInterstitialWithoutAnAdvertANetworkOrWithAdvertsRemoved) {
    Boot();
    UserData::SetLatelyLevel(5);
    // Starts the clock, and the 61 s after it use up the cool-down, so each refusal below comes
    // from the one condition that was changed.
    Request();
    Wait(61);
    network.interstitialReady = false;
    EXPECT_FALSE(Request());
    // Each condition is put back before the next is broken, so that they are tested one at a time.
    network.interstitialReady = true;
    network.reachable = false;
    EXPECT_FALSE(Request());
    network.reachable = true;
    UserData::SetNoAds();
    EXPECT_FALSE(Request());
    EXPECT_EQ(Count("show interstitial"), 0);
}

TEST_F(AdsManagerTest, ARewardIsGivenOnlyThroughTheRewardCallbackAndBlocksInterstitialsForAMinute) {
    Boot();
    UserData::SetLatelyLevel(4);
    int rewards = 0, opened = 0;
    ADSManager::RewardStartAction.Get() = [&] { ++opened; };
    ADSManager::PlayVideo(ADSManager::VideoPos::reward_relive, [&] { ++rewards; });
    EXPECT_EQ(network.calls.back(), "show rewarded reward_relive");
    Fire(&testsupport::FakeAdNetwork::FireRewardedOpened, "reward_relive");
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(ADSManager::RewardStartAction.Get());
    Wait(61);
    Fire(&testsupport::FakeAdNetwork::FireRewardGiven, "reward_relive");  // T
    EXPECT_EQ(rewards, 1);
    Fire(&testsupport::FakeAdNetwork::FireRewardedClosed, "reward_relive");
    Fire(&testsupport::FakeAdNetwork::FireRewardGiven, "reward_relive");  // closed: nothing to run
    EXPECT_EQ(rewards, 1);
    Wait(60);
    EXPECT_FALSE(Request());
    Wait(1);
    EXPECT_TRUE(Request());

    // Closed or abandoned early: no reward.
    ADSManager::PlayVideo(ADSManager::VideoPos::reward_fever, [&] { ++rewards; });
    Fire(&testsupport::FakeAdNetwork::FireRewardAbandoned, "reward_fever");
    Fire(&testsupport::FakeAdNetwork::FireRewardGiven, "reward_fever");
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerTest, WithoutAVideoTheNotReadyHintShowsAndTheRewardNeverComes) {
    Boot();
    network.rewardedReady = false;
    int rewards = 0;
    ADSManager::PlayVideo(ADSManager::VideoPos::reward_relive, [&] { ++rewards; });
    EXPECT_EQ(Count("show rewarded"), 0);
    // These two stop the test on failure, because the next line dereferences both.
    ASSERT_TRUE(QuickHint::slef);
    ASSERT_TRUE(QuickHint::slef->last);
    EXPECT_EQ(QuickHint::slef->last->text->GetText(), StaticUtils::Language("@NotReady"));
    // A later reward of another video does not run the dropped one.
    network.rewardedReady = true;
    ADSManager::PlayVideo(ADSManager::VideoPos::reward_freecoin, [] {});
    Fire(&testsupport::FakeAdNetwork::FireRewardGiven, "reward_freecoin");
    EXPECT_EQ(rewards, 0);
    // Rewarded videos still play with adverts removed.
    UserData::SetNoAds();
    ADSManager::PlayVideo(ADSManager::VideoPos::reward_fever, [&] { ++rewards; });
    Fire(&testsupport::FakeAdNetwork::FireRewardGiven, "reward_fever");
    EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace game
