#include "game/shell/game_app.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/audio/game_sounds.h"
#include "game/audio/sound_entity.h"
#include "game/flow/game_ui.h"
#include "game/player/play_doc_player.h"
#include "game/progress/user_data.h"
#include "game/replay/input_script.h"
#include "game/replay/replay_store.h"
#include "game/services/service_setup.h"
#include "game/shell/data/calm_mode.h"
#include "game/shell/editor_launch.h"
#include "game/shell/init_scene.h"
#include "game/world/play_doc.h"
#include "game/world/stage.h"

namespace game {

namespace {

void StartTestPlaySound() {
    if (!SoundEntity::s_instance) {
        eng::SceneObject* player = eng::SceneObject::Create("SoundPlayer");
        player->MarkDontDestroyOnLoad();
        player->AddComponent<SoundEntity>();
    }
    CalmMode::Apply();
    StartGameMusic();
}

// --input and --trace, in any run.
bool StartTools(eng::World& world, const GameOptions& options) {
    std::string error;
    if (StartPlayTools(world, options, error)) return true;
    std::fprintf(stderr, "corvelle: %s\n", error.c_str());
    return false;
}

// --play-doc FILE --flow: every game plays FILE, with --level's row.
bool UseDocumentForEveryLevel(const GameOptions& options, std::string& error) {
    GameUI::LevelOverride level;
    if (!ReadLevelDocumentFile(options.playDoc, level.document, error)) return false;
    if (options.level) level.levelKey = UserData::Inst().GetLevelKey(*options.level);
    GameUI::levelOverride.Get() = std::move(level);
    return true;
}

// --editor --levels DIR: the editor works on DIR's level documents.
bool UseEditorLevelFolder(const GameOptions& options, std::string& error) {
    if (!options.editor) {
        error = "--levels works with --editor";
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(options.levels, ec)) {
        error = "--levels: no folder " + options.levels;
        return false;
    }
    EditorLaunch::levelsFolder.Get() = options.levels;
    return true;
}

bool LevelEnded() {
    Stage* stage = Stage::CurWorldInst.Get();
    return stage && stage->gameState() != GameState::Starting;
}

}  // namespace

std::string PlayToEndLine(double gameSeconds) {
    char line[160];
    if (LevelEnded()) {
        const bool won = Stage::CurWorldInst->gameState() == GameState::Success;
        std::snprintf(line, sizeof line, "the level ended: %s after %.2f s of game time\n", won ? "won" : "lost",
                      gameSeconds);
    } else {
        std::snprintf(line, sizeof line,
                      "the level did not end: still playing after %.2f s of game time (the limit is %d s; "
                      "--frames N plays N frames)\n",
                      gameSeconds, kPlayToEndCapSeconds);
    }
    return line;
}

eng::AppHooks MakeAppHooks(const GameOptions& game) {
    eng::AppHooks hooks;
    hooks.info = GameAppInfo();
    hooks.start = [&game](eng::World& world, const eng::AppOptions& options) {
        InitScene::keepLog.Get() = options.log;
        SoundEntity::s_playLog.Get().clear();  // --sound-log tells of this run only
        ReplaySession::End();                  // nor is a replay of a run before still playing
        StartServices(options, game);
        GameUI::levelOverride.Get().reset();
        if (!game.playDoc.empty() && game.flow) {
            // The document stands in for the pack's level; the game runs as usual.
            std::string error;
            if (!UseDocumentForEveryLevel(game, error)) {
                std::fprintf(stderr, "corvelle: %s\n", error.c_str());
                return false;
            }
        } else if (!game.playDoc.empty()) {
            // Test-play skips boot, which is what switches the log off in the game;
            // it keeps the same quiet unless --log asks otherwise.
            if (!options.log) eng::Log::SetEnabled(false);
            // The stage from the document, then the ball and its camera.
            PlayDocOptions play;
            play.file = game.playDoc;
            if (game.level) play.levelKey = UserData::Inst().GetLevelKey(*game.level);
            std::string error;
            // Test-play runs the document without the game's flow.
            const bool built = StartPlayDoc(world, play, error);
            GameUI::RemoveFromScene();
            if (!built || !JoinPlayDoc(world, error)) {
                std::fprintf(stderr, "corvelle: %s\n", error.c_str());
                return false;
            }
            // Boot's sound player is skipped with boot: a test-play sounds like the game.
            StartTestPlaySound();
            return StartTools(world, game);
        }
        EditorLaunch::levelsFolder.Get().clear();
        if (!game.levels.empty()) {
            std::string error;
            if (!UseEditorLevelFolder(game, error)) {
                std::fprintf(stderr, "corvelle: %s\n", error.c_str());
                return false;
            }
        }
        // The game at a chosen level: the player's progress moves there.
        if (game.level && !game.editor) UserData::SetLatelyLevel(*game.level);
        const char* first = game.editor ? "EditorScene" : "Boot";
        if (!world.LoadSceneNow(first)) {
            std::fprintf(stderr, "corvelle: the scene %s is missing from the resources\n", first);
            return false;
        }
        return StartTools(world, game);
    };
    hooks.afterFrame = PlayToolsAfterFrame;
    hooks.finish = FinishPlayTools;
    if (!game.playDoc.empty() && game.flow) {
        // --play-doc FILE --flow ends as --play-doc FILE does on a document that
        // does not build: the reader's message and exit code 1.
        hooks.exitCode = [&game, told = false]() mutable {
            if (!GameUI::levelOverride.Get() || GameUI::levelOverride.Get()->buildError.empty()) return -1;
            if (!told)
                std::fprintf(stderr, "corvelle: %s: %s\n", game.playDoc.c_str(),
                             GameUI::levelOverride.Get()->buildError.c_str());
            told = true;
            return 1;
        };
    }
    if (game.playToEnd) {
        // The run ends with the game, won or lost (or as above on a document that
        // does not build), and says which.
        auto buildFailed = hooks.exitCode;
        hooks.exitCode = [buildFailed] {
            if (const int code = buildFailed ? buildFailed() : -1; code >= 0) return code;
            return LevelEnded() ? 0 : -1;
        };
        hooks.finish = [](eng::World& world) {
            FinishPlayTools(world);
            if (GameUI::levelOverride.Get() && !GameUI::levelOverride.Get()->buildError.empty()) return;
            std::fputs(PlayToEndLine(world.GetClock().time).c_str(), stdout);
            std::fflush(stdout);
        };
    }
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
    // The hooks refer to the options, and in a browser the frames run after
    // this returns: the options live as long as the program.
    static std::optional<CommandLine> current;
    current = std::move(line);
    return eng::RunApp(current->app, MakeAppHooks(current->game));
}

}  // namespace game
