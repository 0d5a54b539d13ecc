// Game: one whole frame of the main scene during play (headless): the in-game
// window's HUD over the largest sample level, the ball resting pinned at its
// start, the fever button pulsing, the shot guide's finger moving, the banner.
// Beside Stage/Frame, the difference is what the game's windows cost a frame.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/store/settings_store.h"
#include "game/flow/game_ui.h"
#include "game/progress/user_data.h"
#include "game/ui/ui_manager.h"
#include "game/world/level_pack.h"

namespace {

/// With `changingScore`, the score rises every frame (a climb shows a new number
/// each frame), so its label is rewritten every frame.
void RunGameFrames(benchmark::State& state, bool changingScore) {
    eng::SettingsStore store{""};
    eng::SettingsStore::Install(&store);
    eng::Log::SetEnabled(false);
    eng::Screen::Set(540, 960);
    {
        auto world = std::make_unique<eng::World>();
        std::ifstream in(std::string(CORVELLE_SOURCE_DIR) + "/levels/samples/sample_long.json");
        std::ostringstream text;
        text << in.rdbuf();
        const std::vector<game::LevelPackEntry> pack{{"1001", text.str()}};
        eng::Resources::Get().SetOverride(game::UserData::LevelJsonPath, game::WriteLevelPack(1, pack));
        game::UserData::Inst().levelDataList.clear();
        if (!world->LoadSceneNow("MainScene")) {
            state.SkipWithError("the scene MainScene is missing");
        } else {
            // The first frame starts the game; then the fixing wobble and the
            // coin counter's tween play out.
            for (int i = 0; i < 360; ++i) world->Frame(1.0f / 60);
            game::UIManager* manager = game::UIManager::Inst.Get();
            game::GameUI* ui = manager ? manager->FindWindow<game::GameUI>() : nullptr;
            if (!ui) {
                state.SkipWithError("no in-game window");
            } else {
                bench::AllocationMeter meter;
                for (auto _ : state) {
                    if (changingScore) ++ui->score;
                    world->Frame(1.0f / 60);
                }
                meter.Report(state);
            }
        }
        game::UserData::Inst().levelDataList.clear();
    }
    eng::SettingsStore::Install(nullptr);
    eng::Log::SetEnabled(true);
}
void GameFrame(benchmark::State& state) { RunGameFrames(state, false); }
void GameFrameScoreChanging(benchmark::State& state) { RunGameFrames(state, true); }
BENCHMARK(GameFrame)->Name("Game/Frame")->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrameScoreChanging)->Name("Game/FrameScoreChanging")->Unit(benchmark::kMicrosecond);

}  // namespace
