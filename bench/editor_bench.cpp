// The level editor's start: the editor scene loaded and its first frame drawn
// with the palette open, every catalogue object rendered into its preview.
// Offscreen GL (SDL's offscreen driver, EGL on Mesa); the context is kept
// across iterations, so shader compilation counts once.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/offscreen_context.h"
#include "engine/platform/offscreen_target.h"
#include "engine/platform/screen.h"
#include "engine/render/offscreen_frame.h"
#include "engine/render/render_system.h"
#include "engine/store/settings_store.h"
#include "game/editor/editor_data.h"
#include "game/editor/editor_ui_window.h"
#include "game/ui/ui_manager.h"

namespace {

using namespace eng;

void EditorOpenScene(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("corvelle-bench-editor-" + std::to_string(getpid()));
    fs::create_directories(dir);
    game::EditorData::SetPersistentDataPath(dir.string());
    SettingsStore store("");
    SettingsStore::Install(&store);
    std::string error;
    if (!EnsureOffscreenContext(&error)) {
        SettingsStore::Install(nullptr);
        state.SkipWithError(error.c_str());
        return;
    }
    Screen::Set(540, 960);
    OffscreenTarget target;
    target.Create(540, 960, QualitySamples());
    int cameras = 0;
    {
        // One World for every iteration: GL objects made for one World are not
        // carried into the next. Each iteration starts from nothing but the
        // World: the previous scene and the kept UI root are removed first.
        World world;
        RenderSystem& rs = RenderSystem::Of(world);
        rs.SetScreenTarget(target.Framebuffer(), target.Width(), target.Height());
        for (auto _ : state) {
            state.PauseTiming();
            if (game::UIManager* ui = game::UIManager::Inst.Get()) DestroyImmediate(ui->GetSceneObject());
            state.ResumeTiming();
            if (!world.LoadSceneNow("EditorScene")) {
                state.SkipWithError("the editor scene is missing");
                break;
            }
            game::EditorUIWindow* window = game::EditorUIWindow::Find();
            if (!window || !window->scrollTrans) {
                state.SkipWithError("the editor scene has no main window with a palette");
                break;
            }
            window->scrollTrans->GetSceneObject()->SetActive(true);
            world.Frame(1.0f / 60);
            unsigned char px[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
            benchmark::DoNotOptimize(px[0]);
            cameras = rs.LastFrameStats().cameras;
        }
        rs.ClearScreenTarget();
    }
    state.counters["cameras"] = cameras;
    target.Destroy();
    SettingsStore::Install(nullptr);
    game::EditorData::SetPersistentDataPath("");
    fs::remove_all(dir);
}
BENCHMARK(EditorOpenScene)->Name("Editor/OpenScene")->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
