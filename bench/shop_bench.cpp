// The skin shop drawn for real (offscreen GL, 540x960): opening it with its nine
// live icons and the preview up to the first drawn frame, one frame of the open
// shop in the game (the turning preview's camera, then the UI), and closing it: the
// frame of the close, with the release of the previews and of the assets only
// they used.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/rendered_game.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/offscreen_context.h"
#include "engine/platform/offscreen_target.h"
#include "engine/platform/screen.h"
#include "engine/render/light.h"
#include "engine/render/offscreen_frame.h"
#include "engine/render/render_system.h"
#include "engine/store/settings_store.h"
#include "game/progress/skin_panel.h"
#include "game/ui/ui_manager.h"

namespace {

using namespace eng;

/// A world with the scene's light and the UI root drawing into a 540x960 target.
struct ShopScene {
    SettingsStore store{""};
    std::unique_ptr<World> world;
    OffscreenTarget target;
    std::string error;

    bool Start() {
        if (!EnsureOffscreenContext(&error)) return false;
        SettingsStore::Install(&store);
        Screen::Set(540, 960);
        world = std::make_unique<World>();
        auto* light = SceneObject::Create("Directional Light");
        light->GetTransform()->SetLocalEulerAngles(Vec3(49.8f, -12.7f, -3.3f));
        light->AddComponent<Light>();
        game::UIManager::GetInst();
        if (!target.Create(540, 960, QualitySamples(), &error)) return false;
        RenderSystem::Of(*world).SetScreenTarget(target.Framebuffer(), 540, 960);
        return true;
    }
    ~ShopScene() {
        if (world) RenderSystem::Of(*world).ClearScreenTarget();
        world.reset();
        SettingsStore::Install(nullptr);
    }
    void Frame() {
        world->Frame(1.0f / 60);
        glFinish();
    }
};

void ShopOpen(benchmark::State& state) {
    ShopScene scene;
    if (!scene.Start()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    // One opening outside the timing compiles the shaders.
    game::UIManager::GetInst()->OpenWindow<game::SkinPanel>()->Close();
    scene.Frame();
    for (auto _ : state) {
        game::SkinPanel* shop = game::UIManager::GetInst()->OpenWindow<game::SkinPanel>();
        scene.Frame();
        state.PauseTiming();
        shop->Close();
        scene.Frame();  // the previews and their assets go at the end of this frame
        state.ResumeTiming();
    }
}
BENCHMARK(ShopOpen)->Name("Shop/Open")->Unit(benchmark::kMillisecond);

void ShopClose(benchmark::State& state) {
    ShopScene scene;
    if (!scene.Start()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    size_t freed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::SkinPanel* shop = game::UIManager::GetInst()->OpenWindow<game::SkinPanel>();
        scene.Frame();
        state.ResumeTiming();
        shop->Close();
        scene.Frame();
        freed = scene.world->LastUnload().templates + scene.world->LastUnload().assets;
    }
    state.counters["assets_freed"] = static_cast<double>(freed);
}
BENCHMARK(ShopClose)->Name("Shop/Close")->Unit(benchmark::kMillisecond);

// One idle frame of the open shop in the game, beside one frame of the game
// itself in the same run: CPU of the whole process (the rasteriser's threads
// too) per frame, medians. The shop's nine icons stand still and are drawn when
// their picture changes, the turning preview every frame.
void ShopFrame(benchmark::State& state) {
    bench::RenderedGame game;
    if (!game.Start()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    const double gameCpu = game.MedianFrameCpuSeconds(60);
    if (!game.Tap("Top/StoreBtn")) {
        state.SkipWithError("no shop button in the in-game window");
        return;
    }
    for (int i = 0; i < 10; ++i) game.Frame();
    bench::AllocationMeter meter;
    std::vector<double> shopCpu;
    for (auto _ : state) shopCpu.push_back(game.FrameCpuSeconds());
    meter.Report(state);
    std::nth_element(shopCpu.begin(), shopCpu.begin() + shopCpu.size() / 2, shopCpu.end());
    const double shop = shopCpu[shopCpu.size() / 2];
    state.counters["game_cpu_ms"] = gameCpu * 1e3;
    state.counters["shop_cpu_ms"] = shop * 1e3;
    state.counters["cpu_ratio"] = gameCpu > 0 ? shop / gameCpu : 0;
    game.ReportBudget(state);
}
BENCHMARK(ShopFrame)->Name("Shop/Frame")->Unit(benchmark::kMillisecond);

}  // namespace
