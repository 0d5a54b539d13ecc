#include "game/shell/game_app.h"

#include <cstdio>
#include <string>

#include "engine/core/world.h"
#include "game/flow/game_ui.h"
#include "game/player/input_script.h"
#include "game/player/play_doc_player.h"
#include "game/progress/user_data.h"
#include "game/services/analytics.h"
#include "game/services/service_setup.h"
#include "game/shell/init_scene.h"
#include "game/world/play_doc.h"

namespace game {

namespace {

// --input and --trace, in any run.
bool StartTools(eng::World& world, const eng::AppOptions& options) {
    std::string error;
    if (StartPlayTools(world, options, error)) return true;
    std::fprintf(stderr, "corvelle: %s\n", error.c_str());
    return false;
}

}  // namespace

eng::AppHooks MakeAppHooks() {
    eng::AppHooks hooks;
    hooks.start = [](eng::World& world, const eng::AppOptions& options) {
        InitScene::keepLog = options.log;
        AnalyticsEventHelper::SetDataFolder(eng::ResolveDataDir(options));
        StartServices(options);
        if (!options.playDoc.empty()) {
            // Test-play: the stage from the document, then the ball and its camera.
            PlayDocOptions play;
            play.file = options.playDoc;
            if (options.level) play.levelKey = UserData::Inst().GetLevelKey(*options.level);
            std::string error;
            // Test-play runs the document without the game's flow.
            const bool built = StartPlayDoc(world, play, error);
            GameUI::RemoveFromScene();
            if (!built || !JoinPlayDoc(world, error)) {
                std::fprintf(stderr, "corvelle: %s\n", error.c_str());
                return false;
            }
            return StartTools(world, options);
        }
        // The game at a chosen level: the player's progress moves there.
        if (options.level && !options.editor) UserData::SetLatelyLevel(*options.level);
        const char* first = options.editor ? "EditorScene" : "Boot";
        if (!world.LoadSceneNow(first)) {
            std::fprintf(stderr, "corvelle: the scene %s is missing from the resources\n", first);
            return false;
        }
        return StartTools(world, options);
    };
    hooks.afterFrame = PlayToolsAfterFrame;
    hooks.finish = FinishPlayTools;
    return hooks;
}

}  // namespace game
