#pragma once
// The whole game drawn for real into an offscreen 540x960 target, as the
// windowed game draws it: the boot scene, then the main scene with the level,
// the in-game window and the advert banner. For the benches that weigh a
// frame of the game against one of its windows in the same run.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app_runner.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/offscreen_context.h"
#include "engine/platform/offscreen_target.h"
#include "engine/platform/screen.h"
#include "engine/render/offscreen_frame.h"
#include "engine/render/render_system.h"
#include "engine/store/settings_store.h"
#include "engine/ui/selectable.h"
#include "game/flow/game_ui.h"
#include "game/shell/game_app.h"
#include "game/ui/ui_manager.h"

namespace bench {

class RenderedGame {
public:
    /// Starts the game on a fresh data folder and plays `warmFrames` frames (the
    /// opening tweens). False, with `error` set, when it cannot.
    bool Start(int warmFrames = 120) {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() / ("corvelle-bench-game-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        eng::AppOptions options;
        options.dataDir = dir_.string();
        eng::Screen::Set(options.windowWidth, options.windowHeight, 1);
        eng::DataFolder::Set(options.dataDir);
        store_ = std::make_unique<eng::SettingsStore>((dir_ / "settings.db").string());
        eng::SettingsStore::Install(store_.get());
        if (!eng::EnsureOffscreenContext(&error)) return false;
        if (!target_.Create(options.windowWidth, options.windowHeight, eng::QualitySamples(), &error)) return false;
        world_ = std::make_unique<eng::World>();
        const game::GameOptions gameOptions;
        eng::AppHooks hooks = game::MakeAppHooks(gameOptions);
        if (hooks.start && !hooks.start(*world_, options)) {
            error = "the game did not start";
            return false;
        }
        eng::Log::SetEnabled(false);
        eng::RenderSystem::Of(*world_).SetScreenTarget(target_.Framebuffer(), target_.Width(), target_.Height());
        for (int i = 0; i < warmFrames; ++i) Frame();
        return true;
    }
    ~RenderedGame() {
        if (world_) {
            eng::RenderSystem::Of(*world_).ClearScreenTarget();
            world_.reset();
        }
        target_.Destroy();
        eng::SettingsStore::Install(nullptr);
        eng::DataFolder::Set("");
        eng::Log::SetEnabled(true);
        std::filesystem::remove_all(dir_);
    }

    /// One frame, finished: the rasteriser's threads have done its pixels.
    void Frame() {
        world_->Frame(1.0f / 60);
        glFinish();
    }
    /// CPU seconds of the whole process (the rasteriser's threads too) for one Frame.
    double FrameCpuSeconds() {
        const double before = ProcessCpuSeconds();
        Frame();
        return ProcessCpuSeconds() - before;
    }
    /// The median of `frames` FrameCpuSeconds.
    double MedianFrameCpuSeconds(int frames) {
        std::vector<double> samples;
        for (int i = 0; i < frames; ++i) samples.push_back(FrameCpuSeconds());
        std::nth_element(samples.begin(), samples.begin() + frames / 2, samples.end());
        return samples[frames / 2];
    }
    static double ProcessCpuSeconds() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

    game::GameUI* InGameWindow() const {
        game::UIManager* manager = game::UIManager::Inst.Get();
        return manager ? manager->FindWindow<game::GameUI>() : nullptr;
    }
    /// Taps the in-game window's button at `path` (as the player would); false without it.
    bool Tap(const char* path) {
        game::GameUI* ui = InGameWindow();
        eng::Transform* node = ui ? ui->GetTransform()->Find(path) : nullptr;
        auto* button = node ? node->GetSceneObject()->GetComponent<eng::Button>() : nullptr;
        if (!button) return false;
        button->onClick.Invoke();
        return true;
    }
    const eng::RenderStats& Stats() const { return eng::RenderSystem::Of(*world_).LastFrameStats(); }

    /// Render-budget counters of the last frame.
    void ReportBudget(benchmark::State& state) const {
        const eng::RenderStats& s = Stats();
        state.counters["draw_calls"] = s.drawCalls;
        state.counters["triangles"] = s.triangles;
        state.counters["cameras"] = s.cameras;
        state.counters["mpixels"] = static_cast<double>(s.pixels) / 1e6;
    }

    std::string error;

private:
    std::filesystem::path dir_;
    std::unique_ptr<eng::SettingsStore> store_;
    eng::OffscreenTarget target_;
    std::unique_ptr<eng::World> world_;
};

}  // namespace bench
