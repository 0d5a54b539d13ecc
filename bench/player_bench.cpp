// The player: one headless frame of a sample level with the ball held at a full
// pull (the pin's bend, the model's shake, the follow camera and its widening
// view), as in the moment before a launch; the finger keeps moving a little, so
// every frame also runs the drag handler.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/store/settings_store.h"
#include "game/player/play_doc_player.h"
#include "game/player/player_ball.h"
#include "game/world/stage.h"

namespace {

std::string ReadLevel(const char* name) {
    std::ifstream in(std::string(CORVELLE_SOURCE_DIR) + "/levels/samples/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void PulledFrame(benchmark::State& state) {
    eng::SettingsStore store{""};
    eng::SettingsStore::Install(&store);
    {
        eng::World world;
        eng::Screen::Set(540, 960);
        world.LoadSceneNow("MainScene");
        game::Stage::Create(ReadLevel("sample_tower.json"), "1001");
        std::string error;
        if (!game::JoinPlayDoc(world, error)) {
            state.SkipWithError(error.c_str());
            eng::SettingsStore::Install(nullptr);
            return;
        }
        for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60);
        game::PlayerBall* ball = game::PlayerBall::inst.Get();
        ball->OnPointerDown(eng::Vec2(270, 400));
        ball->OnDrag(eng::Vec2(270, 100));
        world.Frame(1.0f / 60);
        if (!ball->isFixed || ball->shouldMove > -2.9f) state.SkipWithError("the ball is not held at a full pull");

        float finger = 100;
        bench::AllocationMeter meter;
        for (auto _ : state) {
            finger = finger == 100 ? 98 : 100;
            ball->OnDrag(eng::Vec2(270, finger));
            world.Frame(1.0f / 60);
        }
        meter.Report(state);
        state.counters["pull"] = -ball->shouldMove;
        game::Stage::DestroyWorld();
    }
    eng::SettingsStore::Install(nullptr);
}
BENCHMARK(PulledFrame)->Name("Player/PulledFrame");

}  // namespace
