/*
 * Shows adverts as windows of the game's own UI and reports what happens in them through
 * callbacks_. A show request opens a view and hooks handlers to it; events and answers go onto
 * pending_ as closures, which DeliverPending runs later. Initialise gates readiness and the
 * banner, while the other adverts and the consent dialog open whether or not it has run. If an
 * advert's view cannot be opened, its closing events are queued at once.
 */
#include "game/services/screen_ad_network.h"

#include "engine/core/log.h"
#include "engine/core/world_slot.h"
#include "engine/store/settings_store.h"
#include "game/services/ad_views.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {

/// Opens an advert view above every other view; null without a window manager.
template <class T>
T* OpenAdvert() {
    UIManager* manager = UIManager::GetInst();
    T* view = manager ? manager->OpenWindow<T>() : nullptr;
    if (view) view->GetTransform()->SetAsLastSibling();
    return view;
}

}  // namespace

ScreenAdNetwork& GameAdNetwork() {
    static eng::WorldSlot<ScreenAdNetwork> network;  // each World's adverts are its own
    return network.Get();
}

// callbacks_, settings, bannerPosition_ and coin_ keep their values; StartServices replaces the
// settings itself right after this call.
void ScreenAdNetwork::ResetRun() {
    initialised_ = false;
    bannerWanted_ = false;
    banner_.Reset(nullptr);
    pending_.clear();
}

// The member pointer is resolved when the closure runs, not here, so an event goes to whichever
// callbacks are set at delivery, and one left empty is skipped.
void ScreenAdNetwork::QueueEvent(eng::AdCallbacks::Event eng::AdCallbacks::*which, std::string id) {
    Queue([this, which, id = std::move(id)] {
        const eng::AdCallbacks::Event& event = callbacks_.*which;
        if (event) event(id, "");
    });
}

void ScreenAdNetwork::DeliverPending() {
    // Callbacks may queue more (a continuation asking for the next advert): those
    // wait for the next frame.
    std::vector<std::function<void()>> due;
    // The swap leaves pending_ empty before the first call runs, so a Queue from inside a call
    // grows the other vector and cannot invalidate this loop.
    due.swap(pending_);
    for (auto& call : due) call();
}

eng::AdConsentStatus ScreenAdNetwork::ConsentStatus() {
    eng::SettingsStore* store = eng::SettingsStore::Current();
    const int value = store ? store->GetInt(kConsentKey, 0) : 0;
    // A stored number outside 0 to 3, say 7, must not reach the cast, so it reads as
    // NotDetermined.
    if (value < 0 || value > 3) return eng::AdConsentStatus::NotDetermined;
    return static_cast<eng::AdConsentStatus>(value);
}

void ScreenAdNetwork::QueryEuropeanUser(EuropeanUserAnswer answer) {
    if (!answer) return;
    const bool european = settings.europeanUser;
    Queue([answer = std::move(answer), european] {
        answer(european, european ? "configured: in the EU" : "configured: not in the EU");
    });
}

void ScreenAdNetwork::RequestConsent(ConsentAnswer answer) {
    ConsentDialogView* dialog = OpenAdvert<ConsentDialogView>();
    if (!dialog) {
        if (answer) Queue([answer] { answer(eng::AdConsentStatus::Failed, "the consent dialog could not be shown"); });
        return;
    }
    // The choice is stored at once and only the answer waits, so with a settings store
    // ConsentStatus already reads the new value when the answer runs.
    dialog->onAnswer = [this, answer](eng::AdConsentStatus status) {
        if (eng::SettingsStore* store = eng::SettingsStore::Current())
            store->SetInt(kConsentKey, static_cast<int>(status));
        if (answer) {
            Queue([answer, status] {
                answer(status, status == eng::AdConsentStatus::Accepted ? "accepted" : "declined");
            });
        }
    };
}

void ScreenAdNetwork::Initialise(int zone) {
    if (initialised_) return;
    eng::Log::Info("ads: the on-screen ad network started (zone " + std::to_string(zone) + ")");
    // Set before ShowBanner, which returns early while this is false.
    initialised_ = true;
    // A banner asked for before the start (while the consent dialog waits) shows now.
    if (bannerWanted_) ShowBanner("banner", bannerPosition_);
}

bool ScreenAdNetwork::Ready() {
    if (!initialised_) return false;
    switch (settings.availability) {
        case eng::AdAvailability::Always: return true;
        case eng::AdAvailability::Never: return false;
        case eng::AdAvailability::Random:
            // A generator of its own: the game's random stream stays untouched.
            coin_ ^= coin_ << 13;
            coin_ ^= coin_ >> 7;
            coin_ ^= coin_ << 17;
            // Each request advances the state, so two in a row can differ. The state must stay
            // non-zero, since these shifts map zero to zero.
            return (coin_ & 1) != 0;
    }
    return false;
}

void ScreenAdNetwork::ShowInterstitial(std::string_view placement) {
    // The queued events outlive this call, so they need an owned copy of the text.
    const std::string id(placement);
    InterstitialAdView* view = OpenAdvert<InterstitialAdView>();
    QueueEvent(&eng::AdCallbacks::interstitialShown, id);
    if (!view) {
        // Nothing to show: the game must still go on.
        QueueEvent(&eng::AdCallbacks::interstitialClosed, id);
        return;
    }
    view->seconds = settings.interstitialSeconds;
    view->autoClose = settings.autoClose;
    view->onClosed = [this, id] { QueueEvent(&eng::AdCallbacks::interstitialClosed, id); };
}

void ScreenAdNetwork::ShowRewarded(std::string_view customId) {
    const std::string id(customId);
    RewardedAdView* view = OpenAdvert<RewardedAdView>();
    QueueEvent(&eng::AdCallbacks::rewardedOpened, id);
    if (!view) {
        QueueEvent(&eng::AdCallbacks::rewardAbandoned, id);
        QueueEvent(&eng::AdCallbacks::rewardedClosed, id);
        return;
    }
    view->seconds = settings.rewardedSeconds;
    view->onRewarded = [this, id] { QueueEvent(&eng::AdCallbacks::rewardGiven, id); };
    view->onAbandoned = [this, id] { QueueEvent(&eng::AdCallbacks::rewardAbandoned, id); };
    view->onClosed = [this, id] { QueueEvent(&eng::AdCallbacks::rewardedClosed, id); };
}

void ScreenAdNetwork::ShowBanner(std::string_view, eng::BannerPosition position) {
    bannerWanted_ = true;
    bannerPosition_ = position;
    if (!initialised_) return;
    // A second request moves the open strip instead of opening another.
    if (!banner_) banner_ = OpenAdvert<BannerAdView>();
    if (banner_) banner_->PlaceAtTop(position == eng::BannerPosition::Top);
}

void ScreenAdNetwork::HideBanner(eng::BannerPosition position) {
    // With the banner at Top, a call for Bottom returns here and changes nothing. A matching call
    // before the start cancels the recorded wish.
    if (bannerPosition_ != position) return;
    bannerWanted_ = false;
    if (banner_) {
        banner_->Close();
        banner_.Reset(nullptr);
    }
}

}  // namespace game
