#include "game/services/analytics.h"

#include "engine/core/log.h"
#include "engine/platform/analytics_backend.h"
#include "game/replay/replay_store.h"

namespace game {

namespace {

std::string& StartedAppId() {
    static std::string appId;
    return appId;
}

bool& Echo() {
    static bool echo = false;
    return echo;
}

}  // namespace

void AnalyticsEventHelper::Init(std::string_view iosAppId, std::string_view androidPackageName) {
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
