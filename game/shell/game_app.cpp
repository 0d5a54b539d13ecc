#include "game/shell/game_app.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/desktop_ad_network.h"
#include "game/player/input_script.h"
#include "game/player/play_doc_player.h"
#include "game/progress/user_data.h"
#include "game/shell/init_scene.h"
#include "game/world/play_doc.h"

namespace game {

namespace {

// --input and --trace, in any run.
bool StartTools(eng::World& world, const GameOptions& options) {
    std::string error;
    if (StartPlayTools(world, options, error)) return true;
    std::fprintf(stderr, "corvelle: %s\n", error.c_str());
    return false;
}

// --ads sets what the desktop's ad network offers; other back ends have real adverts.
void ApplyAdAvailability(const GameOptions& options) {
    auto* desktop = dynamic_cast<eng::DesktopAdNetwork*>(&eng::AdNetwork::Current());
    eng::AdAvailability availability = eng::AdAvailability::Always;
    if (desktop && (options.ads.empty() || eng::ParseAdAvailability(options.ads, availability))) {
        desktop->SetAvailability(availability);
    }
}

}  // namespace

eng::AppHooks MakeAppHooks(const GameOptions& game) {
    eng::AppHooks hooks;
    hooks.info = GameAppInfo();
    hooks.start = [&game](eng::World& world, const eng::AppOptions& options) {
        InitScene::keepLog = options.log;
        ApplyAdAvailability(game);
        if (!game.playDoc.empty()) {
            // Test-play skips boot, which is what switches the log off in the game;
            // it keeps the same quiet unless --log asks otherwise.
            if (!options.log) eng::Log::SetEnabled(false);
            // The stage from the document, then the ball and its camera.
            PlayDocOptions play;
            play.file = game.playDoc;
            if (game.level) play.levelKey = UserData::Inst().GetLevelKey(*game.level);
            std::string error;
            if (!StartPlayDoc(world, play, error) || !JoinPlayDoc(world, error)) {
                std::fprintf(stderr, "corvelle: %s\n", error.c_str());
                return false;
            }
            return StartTools(world, game);
        }
        const char* first = game.editor ? "EditorScene" : "Boot";
        if (!world.LoadSceneNow(first)) {
            std::fprintf(stderr, "corvelle: the scene %s is missing from the resources\n", first);
            return false;
        }
        return StartTools(world, game);
    };
    hooks.afterFrame = PlayToolsAfterFrame;
    hooks.finish = FinishPlayTools;
    return hooks;
}

int RunGameCommandLine(const std::vector<std::string>& args) {
    std::string error;
    bool help = false;
    auto line = ParseCommandLine(args, error, help);
    if (help) {
        std::fputs(CommandLineUsage().c_str(), stdout);
        return 0;
    }
    if (!line) {
        std::fprintf(stderr, "%s: %s\n", GameAppInfo().program.c_str(), error.c_str());
        return 2;
    }
    return eng::RunApp(line->app, MakeAppHooks(line->game));
}

}  // namespace game
