#include "game/shell/game_app.h"

#include <cstdio>

#include "engine/core/world.h"

namespace game {

eng::AppHooks MakeAppHooks() {
    eng::AppHooks hooks;
    hooks.start = [](eng::World& world, const eng::AppOptions& options) {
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
