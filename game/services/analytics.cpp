#include "game/services/analytics.h"

#include "engine/core/log.h"
#include "engine/core/world_slot.h"
#include "engine/platform/analytics_backend.h"
#include "game/replay/replay_store.h"

namespace game {

namespace {

// Both are the run's: the app id its boot started with, and whether its events are
// echoed to the log (--log); another World beside it starts with neither.
std::string& StartedAppId() {
    static eng::WorldSlot<std::string> appId;
    return appId.Get();
}

bool& Echo() {
    static eng::WorldSlot<bool> echo;
    return echo.Get();
}

}  // namespace

void AnalyticsEventHelper::Init(std::string_view iosAppId, std::string_view androidPackageName) {
    // Stored before the back end starts, so AppId() already gives the new id while Start runs.
    StartedAppId() = std::string(androidPackageName);
    eng::AnalyticsBackend::Current().Start(androidPackageName);
}

void AnalyticsEventHelper::TrackEvent(std::string_view eventName) { TrackEvent(eventName, Parameters{}); }

void AnalyticsEventHelper::TrackEvent(std::string_view eventName, const Parameters& parameters) {
    if (ReplaySession::IsReplaying()) return;  // a replay sends nothing
    if (Echo()) eng::Log::Info("analytics " + std::string(eventName));
    eng::AnalyticsBackend::Current().Send(eventName, parameters);
}

void AnalyticsEventHelper::SetEcho(bool on) { Echo() = on; }

const std::string& AnalyticsEventHelper::AppId() { return StartedAppId(); }

}  // namespace game
