#pragma once
// The game's side of the services at the start of every run, before boot: the
// on-screen ad network installed and set up from the command line (--ads,
// --ads-eu, --offline; headless runs close their interstitials by themselves),
// the class-level advert state of an earlier run in the same process forgotten,
// and analytics echoing its events with --log.

namespace eng {
struct AppOptions;
}

namespace game {

struct GameOptions;

void StartServices(const eng::AppOptions& app, const GameOptions& game);

}  // namespace game
