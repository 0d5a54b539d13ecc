/*
 * Holds the installed ad back end for each World and implements the desktop one, which imitates
 * adverts by queueing their events. Show and query calls store a closure and return;
 * DeliverPending later runs the closures in order, and only there do the game's callbacks fire.
 * Showing does not consult availability: the events follow even when the readiness answer would be
 * false.
 */
#include "engine/platform/desktop_ad_network.h"

#include <string_view>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world_slot.h"

namespace eng {
namespace {
// Each World's own, starting from the one installed before it was made.
WorldSlot<AdNetwork*> gInstalled{NewWorlds::CopyOutside};

// Runs `event` unless the game left it empty.
void Fire(const AdCallbacks::Event& event, const std::string& id) {
    if (event) event(id, "");
}

}  // namespace

AdNetwork& AdNetwork::Current() {
    if (AdNetwork* installed = gInstalled.Get()) return *installed;
    // Built on first use and shared by every World without an installed back end, so its banners,
    // queue and callbacks carry over between them.
    static DesktopAdNetwork desktop;
    return desktop;
}

AdNetwork* AdNetwork::Install(AdNetwork* network) {
    AdNetwork* old = gInstalled.Get();
    gInstalled.Get() = network;
    return old;
}

// The match is exact and case-sensitive; on failure `out` keeps its previous value.
bool ParseAdAvailability(std::string_view text, AdAvailability& out) {
    if (text == "always") out = AdAvailability::Always;
    else if (text == "never") out = AdAvailability::Never;
    else if (text == "random") out = AdAvailability::Random;
    else return false;
    return true;
}

bool DesktopAdNetwork::Available() {
    switch (availability_) {
        case AdAvailability::Always: return true;
        case AdAvailability::Never: return false;
        case AdAvailability::Random: break;
    }
    // xorshift64: a stream of its own, the same on every run.
    coin_ ^= coin_ << 13;
    coin_ ^= coin_ >> 7;
    coin_ ^= coin_ << 17;
    // Bit 32 of the new state is the answer. The state must never start at 0, which xorshift maps
    // to itself.
    return (coin_ >> 32) & 1u;
}

void DesktopAdNetwork::QueryEuropeanUser(EuropeanUserAnswer answer) {
    // An empty answer is not queued, since calling it would throw during delivery.
    if (answer) Queue([answer = std::move(answer)] { answer(false, "desktop"); });
}

void DesktopAdNetwork::RequestConsent(ConsentAnswer answer) {
    if (answer) Queue([answer = std::move(answer)] { answer(AdConsentStatus::Accepted, "desktop"); });
}

void DesktopAdNetwork::Initialise(int zone) {
    initialised_ = true;
    Log::Info(Format("ads: initialised, zone {0}", zone));
}

void DesktopAdNetwork::ShowInterstitial(std::string_view placement) {
    Log::Info("ads: interstitial " + std::string(placement));
    // Copied because the caller's text may be gone by delivery. The callbacks are read only then,
    // so a replacement set meanwhile receives the events.
    std::string id(placement);
    Queue([this, id] {
        Fire(callbacks_.interstitialShown, id);
        Fire(callbacks_.interstitialClosed, id);
    });
}

void DesktopAdNetwork::ShowRewarded(std::string_view customId) {
    Log::Info("ads: rewarded video " + std::string(customId));
    std::string id(customId);
    Queue([this, id] {
        Fire(callbacks_.rewardedOpened, id);
        Fire(callbacks_.rewardGiven, id);
        Fire(callbacks_.rewardedClosed, id);
    });
}

void DesktopAdNetwork::ShowBanner(std::string_view placement, BannerPosition position) {
    banners_[static_cast<int>(position)] = std::string(placement);
}

void DesktopAdNetwork::HideBanner(BannerPosition position) { banners_[static_cast<int>(position)].clear(); }

void DesktopAdNetwork::DeliverPending() {
    // A callback may queue more (a reward that asks for the next advert): those
    // wait for the next frame.
    if (pending_.empty()) return;
    std::vector<std::function<void()>> due;
    // Calls that queue more append to `pending_`; looping over that vector directly could
    // invalidate the iterators.
    due.swap(pending_);
    for (auto& call : due) call();
}

}  // namespace eng
