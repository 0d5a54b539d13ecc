#include "game/services/service_setup.h"

#include "engine/platform/app_options.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics.h"
#include "game/services/desktop_ad_network.h"

namespace game {

void StartServices(const eng::AppOptions& options) {
    ADSManager::ResetClassState();
    DesktopAdNetwork& ads = DefaultAdNetwork();
    ads.ResetRun();
    ads.settings = DesktopAdSettings{};
    if (!options.ads.empty()) ParseAdReadiness(options.ads, ads.settings.readiness);
    ads.settings.europeanUser = options.adsEu;
    ads.settings.offline = options.offline;
    ads.settings.autoClose = options.headless;
    AnalyticsEventHelper::SetEcho(options.log);
}

}  // namespace game
