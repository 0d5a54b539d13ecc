#include "game/services/analytics.h"

#include "engine/platform/analytics_backend.h"

namespace game {

namespace {

std::string& StartedAppId() {
    static std::string appId;
    return appId;
}

}  // namespace

void AnalyticsEventHelper::Init(std::string_view iosAppId, std::string_view androidPackageName) {
    StartedAppId() = std::string(androidPackageName);
    eng::AnalyticsBackend::Current().Start(androidPackageName);
}

void AnalyticsEventHelper::TrackEvent(std::string_view eventName) { TrackEvent(eventName, Parameters{}); }

void AnalyticsEventHelper::TrackEvent(std::string_view eventName, const Parameters& parameters) {
    eng::AnalyticsBackend::Current().Send(eventName, parameters);
}

const std::string& AnalyticsEventHelper::AppId() { return StartedAppId(); }

}  // namespace game
