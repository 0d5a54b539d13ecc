// The skin shop drawn for real (offscreen GL, 540x960): opening it with its nine
// live icons and the preview up to the first drawn frame, one frame of the open
// shop (ten preview cameras into textures, then the UI), and closing it: the
// frame of the close, with the release of the previews and of the assets only
// they used.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/alloc_counter.h"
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

void ShopFrame(benchmark::State& state) {
    ShopScene scene;
    if (!scene.Start()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    game::UIManager::GetInst()->OpenWindow<game::SkinPanel>();
    for (int i = 0; i < 10; ++i) scene.Frame();
    bench::AllocationMeter meter;
    for (auto _ : state) scene.Frame();
    meter.Report(state);
    state.counters["draw_calls"] = RenderSystem::Of(*scene.world).LastFrameStats().drawCalls;
}
BENCHMARK(ShopFrame)->Name("Shop/Frame")->Unit(benchmark::kMillisecond);

}  // namespace
