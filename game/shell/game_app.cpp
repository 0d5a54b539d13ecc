#include "game/shell/game_app.h"

#include <cstdio>

#include "engine/core/world.h"
#include "game/services/analytics.h"
#include "game/shell/init_scene.h"

namespace game {

eng::AppHooks MakeAppHooks() {
    eng::AppHooks hooks;
    hooks.start = [](eng::World& world, const eng::AppOptions& options) {
        InitScene::keepLog = options.log;
        AnalyticsEventHelper::SetDataFolder(eng::ResolveDataDir(options));
        const char* first = options.editor ? "EditorScene" : "Boot";
        if (!world.LoadSceneNow(first)) {
            std::fprintf(stderr, "corvelle: the scene %s is missing from the resources\n", first);
            return false;
        }
        return true;
    };
    return hooks;
}

}  // namespace game
