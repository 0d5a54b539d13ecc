// The on-screen adverts of the game's ad network: the consent dialog and its stored answer,
// the rewarded video that rewards only when watched to the end, the interstitial's
// countdown and close button, readiness and reachability.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/services/ad_views.h"
#include "game/services/ads_manager.h"
#include "game/services/screen_ad_network.h"
#include "game/ui/ui_manager.h"
#include "tests/game/support/game_fixture.h"

namespace game {
namespace {

// Drives the real ScreenAdNetwork and its windows. The callbacks only write down what they were
// called with, so a test can compare the exact events and their order.
class ScreenAdsTest : public testing::GameFixture {
protected:
    void SetUp() override {
        // The callbacks are matched by position: the first two belong to interstitials, the other
        // four to rewarded videos. Swapping two would only swap their labels in the events.
        network.SetCallbacks({Record("shown"), Record("closed"), Record("opened"), Record("video closed"),
                              Record("rewarded"), Record("abandoned")});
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
    eng::AdCallbacks::Event Record(std::string what) {
        // The label is captured by copy and the id is copied into the text, since a string_view
        // must not be kept after the call. A closed interstitial is noted as "closed int_finish";
        // the second argument is not recorded.
        return [this, what](std::string_view id, std::string_view) { events.push_back(what + " " + std::string(id)); };
    }
    /// Frames as the app's loop runs them: the network's queue first.
    void RunFor(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: 0.05 s gives 3 frames and 5.9 s
        // gives 354. What is queued during a frame is delivered at the start of the next, so tests
        // leave a few spare frames after an action.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) {
            network.DeliverPending();
            world->Frame(1.0f / 60);
        }
    }
    template <class T>
    T* Open() {
        return UIManager::GetInst()->GetOpenWindow<T>();
    }

    // Lives as long as the fixture, so it outlasts every World a test makes and keeps its settings
    // from one to the next.
    ScreenAdNetwork network;
    std::vector<std::string> events;
};

TEST_F(ScreenAdsTest, AUserInTheEuIsAskedOnceAndTheAnswerIsKept) {
    // Has to be set before the ADSManager is created, because its start is what puts the question.
    network.settings.europeanUser = true;
    eng::SceneObject::Create("Boot")->AddComponent<ADSManager>();
    RunFor(0.05f);  // the answer to "in the EU?" comes with the next frame
    ConsentDialogView* dialog = Open<ConsentDialogView>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(network.Initialised());
    EXPECT_FALSE(network.InterstitialReady("int_finish")) << "nothing is ready before the start";
    dialog->GetTransform()->Find("Content/DeclineBtn")->GetSceneObject()->GetComponent<eng::Button>()->Press();
    RunFor(0.05f);
    EXPECT_TRUE(network.Initialised());
    // A declined consent is stored as 2. The default of 0 makes a missing entry fail here.
    EXPECT_EQ(store.GetInt(ScreenAdNetwork::kConsentKey, 0), 2);
    RunFor(0.1f);
    EXPECT_EQ(Open<ConsentDialogView>(), nullptr);

    // The next run knows the answer.
    NewWorld();
    // The same network object goes on into the second run, so its state of the first run has to be
    // cleared by hand. Only the stored answer may carry over.
    network.ResetRun();
    ADSManager::ResetClassState();
    eng::SceneObject::Create("Boot")->AddComponent<ADSManager>();
    // No frame runs in between: with a stored answer the network starts as soon as the component
    // is added, without the question that took a frame above.
    EXPECT_TRUE(network.Initialised());
    EXPECT_EQ(Open<ConsentDialogView>(), nullptr);
}

TEST_F(ScreenAdsTest, ARewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    // No ADSManager takes part here, so the test has to start the network itself.
    network.Initialise(0);
    network.settings.rewardedSeconds = 6;
    network.ShowRewarded("reward_relive");
    ASSERT_NE(Open<RewardedAdView>(), nullptr);
    // 354 frames are just short of the 360 that make 6 s, so only the opening may be noted. The
    // next 12 frames pass the end and bring the reward.
    RunFor(5.9f);
    EXPECT_EQ(events, (std::vector<std::string>{"opened reward_relive"}));
    RunFor(0.2f);
    EXPECT_EQ(events.back(), "rewarded reward_relive");
    // The view stays open for kCloseAfterReward after the reward; the extra 3 frames let the close
    // be queued and delivered.
    RunFor(RewardedAdView::kCloseAfterReward + 0.05f);
    EXPECT_EQ(events.back(), "video closed reward_relive");
    EXPECT_EQ(Open<RewardedAdView>(), nullptr);

    events.clear();
    network.ShowRewarded("reward_fever");
    RunFor(2);
    Open<RewardedAdView>()->Skip();
    // Skipped after 2 s of 6, then run well past the moment the video would have ended, so that a
    // late reward would show up in the list. The abandonment has to come before the close.
    RunFor(8);
    EXPECT_EQ(events,
              (std::vector<std::string>{"opened reward_fever", "abandoned reward_fever", "video closed reward_fever"}));
}

TEST_F(ScreenAdsTest, AnInterstitialCountsDownThenOffersItsCloseButton) {
    network.Initialise(0);
    network.settings.interstitialSeconds = 5;
    network.ShowInterstitial("int_finish");
    InterstitialAdView* advert = Open<InterstitialAdView>();
    ASSERT_NE(advert, nullptr);
    eng::Transform* root = advert->GetTransform();
    RunFor(0.5f);
    // 4.5 s are left and the text shows 5, so a started second still counts as a whole one.
    EXPECT_EQ(root->Find("Countdown/Text")->GetSceneObject()->GetComponent<eng::Text>()->GetText(), "5");
    EXPECT_FALSE(root->Find("CloseBtn")->GetSceneObject()->ActiveSelf());
    // 0.5 s and 4.6 s make 5.1 s, just past the 5 s countdown. The events still hold only "shown":
    // the end of the countdown offers the button but does not close the advert.
    RunFor(4.6f);
    ASSERT_TRUE(root->Find("CloseBtn")->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"shown int_finish"}));
    root->Find("CloseBtn")->GetSceneObject()->GetComponent<eng::Button>()->Press();
    RunFor(0.05f);
    EXPECT_EQ(events.back(), "closed int_finish");

    // Headless runs close it by themselves at the end of the countdown.
    network.settings.autoClose = true;
    network.ShowInterstitial("Restart");
    // 309 frames against a countdown of 300, and no button is pressed.
    RunFor(5.15f);
    EXPECT_EQ(events.back(), "closed Restart");
}

TEST_F(ScreenAdsTest, ReadinessFollowsTheSettingAndOfflineMeansUnreachable) {
    network.Initialise(0);
    network.settings.availability = eng::AdAvailability::Never;
    EXPECT_FALSE(network.RewardedReady("reward_relive"));
    network.settings.availability = eng::AdAvailability::Always;
    EXPECT_TRUE(network.InterstitialReady("int_finish"));
    EXPECT_TRUE(network.Reachable());
    // Stays on for the random draws below, so they also show that readiness does not depend on
    // being reachable.
    network.settings.offline = true;
    EXPECT_FALSE(network.Reachable());
    network.settings.availability = eng::AdAvailability::Random;
    int ready = 0;
    // Each ready answer adds 1. Always would give 100 and Never 0; the wide limits of 21 to 79
    // tell a random answer from both without failing by chance, as a fair draw gives about 50.
    for (int i = 0; i < 100; ++i) ready += network.RewardedReady("reward_relive");
    EXPECT_GT(ready, 20);
    EXPECT_LT(ready, 80);
}

}  // namespace
}  // namespace game
