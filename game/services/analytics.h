#pragma once
// AnalyticsEventHelper: the game's only door to analytics. Events are named
// player actions with optional text parameters; sending is fire-and-forget.
// The events go to the platform's analytics back end
// (engine/platform/analytics_backend.h; on the desktop a JSON-lines file in the
// data folder). Main thread only.

#include <map>
#include <string>
#include <string_view>

namespace game {

class AnalyticsEventHelper {
public:
    using Parameters = std::map<std::string, std::string>;

    /// Starts analytics with the application's package name as its app id.
    /// `iosAppId` is not used on this platform. Boot calls it once.
    static void Init(std::string_view iosAppId, std::string_view androidPackageName);
    static void TrackEvent(std::string_view eventName);
    static void TrackEvent(std::string_view eventName, const Parameters& parameters);

    /// The package name given to Init ("" before it).
    static const std::string& AppId();

    /// With `on`, every event is also logged ("analytics click_start_level1");
    /// the app sets it for --log.
    static void SetEcho(bool on);
};

}  // namespace game
