// The render budget of the game's main views, drawn for real (540x960,
// offscreen): draw calls, triangles, cameras and filled pixels per frame (each
// drawn object's screen rectangle plus every clear, offscreen targets
// included), beside the time of one finished frame. The main scene during
// play, the open shop, and the success panel over the finished level.

#include <benchmark/benchmark.h>

#include "bench/rendered_game.h"

namespace {

enum class View { Game, Shop, Success };

void RenderBudget(benchmark::State& state, View view) {
    bench::RenderedGame game;
    if (!game.Start()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    if (view == View::Shop && !game.Tap("Top/StoreBtn")) {
        state.SkipWithError("no shop button in the in-game window");
        return;
    }
    if (view == View::Success) {
        game::GameUI* ui = game.InGameWindow();
        if (!ui) {
            state.SkipWithError("no in-game window");
            return;
        }
        ui->GameSuccess();
        for (int i = 0; i < 240; ++i) game.Frame();  // the panel's delay and its entrance
    }
    for (int i = 0; i < 10; ++i) game.Frame();
    for (auto _ : state) game.Frame();
    game.ReportBudget(state);
}
BENCHMARK_CAPTURE(RenderBudget, Game, View::Game)->Name("Render/Budget/Game")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderBudget, Shop, View::Shop)->Name("Render/Budget/Shop")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderBudget, Success, View::Success)->Name("Render/Budget/Success")->Unit(benchmark::kMillisecond);

}  // namespace
