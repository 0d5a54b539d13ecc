#pragma once
// The analytics back end: where the game's named events go (an attribution
// SDK on a phone, a JSON-lines file on the desktop). Sending is fire-and-forget:
// nothing is returned and nothing is waited for. Each platform provides a back
// end (DesktopAnalytics); tests install one that records the events. Main
// thread only.

#include <map>
#include <string>
#include <string_view>

namespace eng {

class AnalyticsBackend {
public:
    using Parameters = std::map<std::string, std::string>;

    virtual ~AnalyticsBackend() = default;

    /// Starts the SDK for the application `appId` (its package name). Called once.
    virtual void Start(std::string_view appId) = 0;
    /// Sends one event: a name and text parameters (often none).
    virtual void Send(std::string_view eventName, const Parameters& parameters) = 0;

    /// The current World's installed back end (a World starts with the one
    /// installed before it was made), or the platform's default one. Never null.
    static AnalyticsBackend& Current();
    /// Does not take ownership; Install(nullptr) goes back to the default.
    /// Returns the previous one (null when the default was in use).
    static AnalyticsBackend* Install(AnalyticsBackend* backend);
};

}  // namespace eng
