/*
 * Carries the parsed command line into the ad network, analytics and the native bridge. Old state
 * is cleared before the new options are written, because several runs may share one process and
 * its statics.
 */
#include "game/services/service_setup.h"

#include "engine/app/app_options.h"
#include "engine/core/world_slot.h"
#include "engine/platform/native_bridge.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics.h"
#include "game/services/screen_ad_network.h"
#include "game/shell/data/game_options.h"

namespace game {

void StartServices(const eng::AppOptions& app, const GameOptions& game) {
    ADSManager::ResetClassState();
    ScreenAdNetwork& ads = GameAdNetwork();
    ads.ResetRun();
    ads.settings = ScreenAdSettings{};
    // Without --ads the text is empty and availability keeps its default, Always.
    if (!game.ads.empty()) eng::ParseAdAvailability(game.ads, ads.settings.availability);
    ads.settings.europeanUser = game.adsEu;
    ads.settings.offline = game.offline;
    ads.settings.autoClose = app.headless;
    eng::AdNetwork::Install(&ads);
    AnalyticsEventHelper::SetEcho(app.log);
    // A headless run records its native calls and makes none; a bridge a test
    // installed stays.
    static eng::WorldSlot<eng::HeadlessNativeBridge> perWorld;
    eng::HeadlessNativeBridge& headless = perWorld.Get();
    headless.calls.clear();
    if (app.headless && !eng::NativeBridge::Installed()) eng::NativeBridge::Install(&headless);
    // Removes only the recording bridge left by an earlier headless run; another installed bridge
    // is kept.
    if (!app.headless && eng::NativeBridge::Installed() == &headless) eng::NativeBridge::Install(nullptr);
}

}  // namespace game
