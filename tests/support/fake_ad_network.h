#pragma once
// FakeAdNetwork: an ad network for tests of the game's ad manager. Readiness,
// reachability and the stored consent are fields; every call is recorded in
// `calls` ("show interstitial int_finish"); nothing happens on its own. The
// test plays the SDK's side with Fire*/Answer*, which queue like a real back
// end, and DeliverPending (or the app's loop) runs them.
//
//   testsupport::FakeAdNetwork ads;
//   eng::AdNetwork::Install(&ads);
//   ... ads.FireRewardGiven("reward_relive"); ads.DeliverPending(); ...
//   eng::AdNetwork::Install(nullptr);

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/ad_network.h"

namespace testsupport {

class FakeAdNetwork : public eng::AdNetwork {
public:
    bool interstitialReady = true;
    bool rewardedReady = true;
    bool reachable = true;
    eng::AdConsentStatus consent = eng::AdConsentStatus::Accepted;
    std::vector<std::string> calls;

    void SetCallbacks(eng::AdCallbacks c) override { callbacks = std::move(c); }
    eng::AdConsentStatus ConsentStatus() override { return consent; }
    void QueryEuropeanUser(EuropeanUserAnswer answer) override {
        calls.push_back("query european user");
        europeanUser = std::move(answer);
    }
    void RequestConsent(ConsentAnswer answer) override {
        calls.push_back("request consent");
        consentAnswer = std::move(answer);
    }
    void Initialise(int zone) override { calls.push_back("initialise " + std::to_string(zone)); }
    bool InterstitialReady(std::string_view placement) override { return interstitialReady; }
    void ShowInterstitial(std::string_view placement) override {
        calls.push_back("show interstitial " + std::string(placement));
    }
    bool RewardedReady(std::string_view customId) override { return rewardedReady; }
    void ShowRewarded(std::string_view customId) override { calls.push_back("show rewarded " + std::string(customId)); }
    void ShowBanner(std::string_view placement, eng::BannerPosition position) override {
        calls.push_back(std::string("show banner ") + std::string(placement) +
                        (position == eng::BannerPosition::Top ? " top" : " bottom"));
    }
    void HideBanner(eng::BannerPosition position) override {
        calls.push_back(position == eng::BannerPosition::Top ? "hide banner top" : "hide banner bottom");
    }
    bool Reachable() override { return reachable; }
    void DeliverPending() override {
        std::vector<std::function<void()>> due;
        due.swap(pending);
        for (auto& call : due) call();
    }

    // The SDK's side: each queues its callback for the next delivery.
    void FireInterstitialShown(const std::string& id) { Fire(&eng::AdCallbacks::interstitialShown, id); }
    void FireInterstitialClosed(const std::string& id) { Fire(&eng::AdCallbacks::interstitialClosed, id); }
    void FireRewardedOpened(const std::string& id) { Fire(&eng::AdCallbacks::rewardedOpened, id); }
    void FireRewardGiven(const std::string& id) { Fire(&eng::AdCallbacks::rewardGiven, id); }
    void FireRewardAbandoned(const std::string& id) { Fire(&eng::AdCallbacks::rewardAbandoned, id); }
    void FireRewardedClosed(const std::string& id) { Fire(&eng::AdCallbacks::rewardedClosed, id); }
    /// Answers the last QueryEuropeanUser / RequestConsent (once).
    void AnswerEuropeanUser(bool inEu) {
        if (auto answer = std::exchange(europeanUser, nullptr))
            pending.push_back([answer, inEu] { answer(inEu, "test"); });
    }
    void AnswerConsent(eng::AdConsentStatus status) {
        if (auto answer = std::exchange(consentAnswer, nullptr))
            pending.push_back([answer, status] { answer(status, "test"); });
    }

    eng::AdCallbacks callbacks;
    EuropeanUserAnswer europeanUser;
    ConsentAnswer consentAnswer;
    std::vector<std::function<void()>> pending;

private:
    void Fire(eng::AdCallbacks::Event eng::AdCallbacks::*event, const std::string& id) {
        pending.push_back([this, event, id] {
            if (callbacks.*event) (callbacks.*event)(id, "");
        });
    }
};

}  // namespace testsupport
