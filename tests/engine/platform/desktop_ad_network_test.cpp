// The desktop ad network: readiness follows --ads, and callbacks and answers
// wait for the frame's delivery instead of running inside the call. And the
// tests' own back end, which the same interface serves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/desktop_ad_network.h"
#include "tests/support/fake_ad_network.h"

namespace {

using eng::AdAvailability;
using eng::AdConsentStatus;
using eng::DesktopAdNetwork;

// Drives two back ends of the AdNetwork interface, the desktop one and the tests' fake, through
// the same cycle: set callbacks, ask or show, then call DeliverPending. Nothing is heard before
// that delivery, and a second delivery repeats nothing. The installed network is shared by the
// whole process, so a test that installs a local object has to uninstall it before the object goes
// out of scope.
TEST(DesktopAdNetworkTest, ReadinessFollowsTheAvailability) {
    DesktopAdNetwork ads;
    EXPECT_TRUE(ads.InterstitialReady("int_finish")) << "adverts are there unless told otherwise";
    ads.SetAvailability(AdAvailability::Never);
    EXPECT_FALSE(ads.InterstitialReady("int_finish"));
    EXPECT_FALSE(ads.RewardedReady("reward_relive"));

    ads.SetAvailability(AdAvailability::Random);
    int ready = 0;
    // Each true answer adds one. The bounds below accept 51 to 149 of 200, wide enough for an
    // uneven run yet failing a source that nearly always says the same.
    for (int i = 0; i < 200; ++i) ready += ads.RewardedReady("reward_fever");
    EXPECT_GT(ready, 50);
    EXPECT_LT(ready, 150);
    // Two new objects are needed because the one above has already given 200 answers. They are
    // asked in turn, so drawing from one shared sequence would make their answers drift apart.
    DesktopAdNetwork again;
    again.SetAvailability(AdAvailability::Random);
    DesktopAdNetwork first;
    first.SetAvailability(AdAvailability::Random);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(first.InterstitialReady("x"), again.InterstitialReady("x")) << "the same on every run";
}

TEST(DesktopAdNetworkTest, AvailabilityNamesAreTheCommandLineWords) {
    struct Case {
        const char* text;
        bool ok;
        AdAvailability value;
    };
    // Matching is exact: a capital letter or an empty word is refused. The value in a refused case
    // is a filler that is not compared.
    for (const Case& c : {Case{"always", true, AdAvailability::Always}, Case{"never", true, AdAvailability::Never},
                          Case{"random", true, AdAvailability::Random}, Case{"Always", false, AdAvailability::Never},
                          Case{"", false, AdAvailability::Never}}) {
        AdAvailability out = AdAvailability::Never;
        EXPECT_EQ(eng::ParseAdAvailability(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.value) << c.text;
        }
    }
}

TEST(DesktopAdNetworkTest, CallbacksWaitForTheDeliveryAndComeInOrder) {
    DesktopAdNetwork ads;
    std::vector<std::string> heard;
    // The returned lambda outlives this call, so it copies the pointer to the literal; a reference
    // to the parameter would dangle. The list is captured by reference, as it lives until the test
    // ends.
    auto record = [&](const char* what) {
        return [&heard, what](std::string_view id, std::string_view) {
            heard.push_back(std::string(what) + " " + std::string(id));
        };
    };
    eng::AdCallbacks callbacks;
    callbacks.interstitialShown = record("shown");
    callbacks.interstitialClosed = record("closed");
    callbacks.rewardedOpened = record("opened");
    callbacks.rewardGiven = record("given");
    callbacks.rewardedClosed = record("video closed");
    ads.SetCallbacks(callbacks);

    ads.ShowInterstitial("Restart");
    ads.ShowRewarded("reward_relive");
    EXPECT_TRUE(heard.empty()) << "nothing runs inside the show call";
    ads.DeliverPending();
    // The order holds across both calls, interstitial first, and the reward arrives between the
    // opening and the closing of its video.
    const std::vector<std::string> expected = {"shown Restart", "closed Restart", "opened reward_relive",
                                               "given reward_relive", "video closed reward_relive"};
    EXPECT_EQ(heard, expected);
    ads.DeliverPending();
    EXPECT_EQ(heard.size(), expected.size()) << "each callback once";
}

TEST(DesktopAdNetworkTest, PrivacyQueriesAnswerOnceAtDelivery) {
    DesktopAdNetwork ads;
    EXPECT_EQ(ads.ConsentStatus(), AdConsentStatus::NotDetermined);
    int europe = 0, consent = 0;
    ads.QueryEuropeanUser([&](bool inEu, std::string_view) {
        ++europe;
        EXPECT_FALSE(inEu);
    });
    ads.RequestConsent([&](AdConsentStatus status, std::string_view) {
        ++consent;
        EXPECT_EQ(status, AdConsentStatus::Accepted);
    });
    // Neither counter goes below zero, so a sum of 0 proves that neither answer ran inside its
    // query.
    EXPECT_EQ(europe + consent, 0);
    ads.DeliverPending();
    // The second delivery would raise a counter to 2 if an answered query stayed queued.
    ads.DeliverPending();
    EXPECT_EQ(europe, 1);
    EXPECT_EQ(consent, 1);
    EXPECT_FALSE(ads.Initialised());
    ads.Initialise(0);
    EXPECT_TRUE(ads.Initialised());
}

TEST(DesktopAdNetworkTest, BannersShowAndHideByPosition) {
    DesktopAdNetwork ads;
    ads.ShowBanner("banner", eng::BannerPosition::Bottom);
    EXPECT_EQ(ads.Banner(eng::BannerPosition::Bottom), "banner");
    // Each position keeps its own banner, so showing one at the bottom leaves the top blank.
    EXPECT_EQ(ads.Banner(eng::BannerPosition::Top), "");
    ads.HideBanner(eng::BannerPosition::Bottom);
    EXPECT_EQ(ads.Banner(eng::BannerPosition::Bottom), "");
}

TEST(DesktopAdNetworkTest, InstallReplacesAndRestoresTheDefault) {
    // Taken before anything is installed, so that the last check can compare addresses and prove
    // that the same default object is back.
    eng::AdNetwork& desktop = eng::AdNetwork::Current();
    DesktopAdNetwork other;
    // Install hands back what was installed before, and null stands for the default. Passing null,
    // as below, brings the default back and returns the replaced object.
    EXPECT_EQ(eng::AdNetwork::Install(&other), nullptr);
    EXPECT_EQ(&eng::AdNetwork::Current(), &other);
    EXPECT_EQ(eng::AdNetwork::Install(nullptr), &other);
    EXPECT_EQ(&eng::AdNetwork::Current(), &desktop);
}

}  // namespace

namespace {

// The interface serves a second back end: the tests' fake, as the ad manager's tests use it.
TEST(FakeAdNetworkTest, TheTestPlaysTheSdkThroughTheInstalledNetwork) {
    testsupport::FakeAdNetwork fake;
    eng::AdNetwork::Install(&fake);
    eng::AdNetwork& ads = eng::AdNetwork::Current();
    std::vector<std::string> heard;
    eng::AdCallbacks callbacks;
    callbacks.rewardGiven = [&](std::string_view id, std::string_view) { heard.push_back("given " + std::string(id)); };
    ads.SetCallbacks(callbacks);
    bool answered = false;
    // Stores the answer itself instead of a plain true. If the second answer, false, were
    // delivered as well, it would overwrite the first and fail the check below.
    ads.QueryEuropeanUser([&](bool inEu, std::string_view) { answered = inEu; });
    ads.ShowRewarded("reward_fever");

    // Showing a video on the fake gives no reward by itself; the test decides when the reward and
    // the answer happen, and both still wait for DeliverPending.
    fake.FireRewardGiven("reward_fever");
    fake.AnswerEuropeanUser(true);
    fake.AnswerEuropeanUser(false);  // a second answer is not given
    EXPECT_TRUE(heard.empty());
    ads.DeliverPending();
    EXPECT_EQ(heard, std::vector<std::string>{"given reward_fever"});
    EXPECT_TRUE(answered);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"query european user", "show rewarded reward_fever"}));
    // The fake is a local object, so the installed pointer must be dropped before it is destroyed.
    eng::AdNetwork::Install(nullptr);
}

}  // namespace
