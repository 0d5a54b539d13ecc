#pragma once
// The app's side of the services: the desktop ad network set up from the command
// line (--ads, --ads-eu, --offline; headless runs close their interstitials by
// themselves) and analytics echoing its events with --log. Called once at the start
// of every run, before boot; it also forgets the class-level advert state of an
// earlier run in the same process.

namespace eng {
struct AppOptions;
}

namespace game {

void StartServices(const eng::AppOptions& options);

}  // namespace game
