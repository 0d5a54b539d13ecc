// UI costs on the CPU side (headless): gathering and batching a full-screen UI
// of windows, buttons, labels and a masked list each frame, the raycast behind
// every pointer event, and a label's layout when its text changes.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace eng;

// Giving one point as both anchors keeps the node from stretching with its parent, so `size` is
// its actual size. The cast relies on the object using the RectTransform passed to Create as its
// transform.
SceneObject* Node(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject* o = SceneObject::Create(name, parent, std::make_unique<RectTransform>());
    auto* rt = static_cast<RectTransform*>(o->GetTransform());
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return o;
}

/// A HUD-like screen: 4 panels of 10 buttons with labels, and a masked list of 40 cells.
int BuildScreen() {
    SceneObject* root = SceneObject::Create("Canvas", nullptr, std::make_unique<RectTransform>());
    root->AddComponent<CanvasScaler>();
    root->AddComponent<Canvas>();
    int graphics = 0;
    // Panel centres lie at y -600, -200, 200 and 600; at 360 tall they leave gaps of 40.
    for (int p = 0; p < 4; ++p) {
        SceneObject* panel =
            Node("Panel", root->GetTransform(), Vec2(0.5f), Vec2(0, -600 + 400.0f * p), Vec2(1000, 360));
        panel->AddComponent<Image>();
        ++graphics;
        // Ten buttons 90 wide, 100 apart, span x -495 to 495 and so fit the panel's 1000.
        for (int b = 0; b < 10; ++b) {
            SceneObject* btn =
                Node("Button", panel->GetTransform(), Vec2(0.5f), Vec2(-450 + 100.0f * b, 0), Vec2(90, 90));
            btn->AddComponent<Image>()->color = Color(0.2f, 0.6f, 1, 1);
            btn->AddComponent<Button>();
            SceneObject* label = Node("Text", btn->GetTransform(), Vec2(0.5f), Vec2(0), Vec2(90, 90));
            auto* t = label->AddComponent<Text>();
            // Labels run from "0" to "39", so ten digit glyphs serve them all.
            t->text = std::to_string(p * 10 + b);
            t->fontSize = 40;
            t->alignment = TextAnchor::MiddleCenter;
            // The button's image and its label; the Button component itself is not counted.
            graphics += 2;
        }
    }
    SceneObject* view = Node("View", root->GetTransform(), Vec2(0.5f), Vec2(0, 700), Vec2(1000, 300));
    view->AddComponent<Image>();
    view->AddComponent<Mask>();
    ++graphics;
    // Cells sit 120 apart from x -450, while the view reaches only to 500. The first nine lie at
    // least partly inside it (the ninth spans 460 to 560) and the other 31 wholly outside, so the
    // mask has real work to do.
    for (int i = 0; i < 40; ++i) {
        SceneObject* cell = Node("Cell", view->GetTransform(), Vec2(0.5f), Vec2(-450 + 120.0f * i, 0), Vec2(100, 200));
        auto* img = cell->AddComponent<Image>();
        // A radial fill of 0.7 leaves a shape that is not a rectangle, so a cell costs more than a
        // plain image.
        img->type = ImageType::Filled;
        img->fillMethod = FillMethod::Radial360;
        img->fillAmount = 0.7f;
        ++graphics;
    }
    // 4 panels, 80 for the buttons, 1 view and 40 cells: 125.
    return graphics;
}

void UiBuildDrawData(benchmark::State& state) {
    Screen::Set(540, 960);
    World world;
    int graphics = BuildScreen();
    // A whole frame before timing keeps the first-frame work of the new objects out of the result.
    world.Frame(1.0f / 60);
    // One object serves all the builds. A new one per iteration would grow its buffers again, and
    // the meter would count those allocations.
    UiDrawData data;
    UiSystem::Current().BuildDrawData(data);  // warm the glyph cache and the buffers
    bench::AllocationMeter meter;
    for (auto _ : state) {
        UiSystem::Current().BuildDrawData(data);
        benchmark::DoNotOptimize(data.vertices.data());
    }
    meter.Report(state);
    state.counters["graphics"] = graphics;
    // The screen does not change between builds, so the last one's batch count stands for them
    // all.
    state.counters["batches"] = static_cast<double>(data.batches.size());
}
BENCHMARK(UiBuildDrawData)->Name("UI/BuildDrawData")->Unit(benchmark::kMicrosecond);

void UiRaycast(benchmark::State& state) {
    Screen::Set(540, 960);
    World world;
    BuildScreen();
    world.Frame(1.0f / 60);
    EventSystem& es = EventSystem::Current();
    RaycastResult hit;
    int i = 0;
    for (auto _ : state) {
        // Spreads the points over x 50 to 489 and y 100 to 859, inside the 540 by 960 screen, so
        // hits and misses at different depths are averaged. Step 12 gives (54, 736), and the pairs
        // repeat only after 8360 steps.
        benchmark::DoNotOptimize(
            es.Raycast(Vec2(static_cast<float>(50 + (i * 37) % 440), static_cast<float>(100 + (i * 53) % 760)), hit));
        ++i;
    }
}
BENCHMARK(UiRaycast)->Name("UI/Raycast")->Unit(benchmark::kMicrosecond);

void UiTextRelayout(benchmark::State& state) {
    Screen::Set(540, 960);
    World world;
    // No frame is run here: Layout is called directly on the label, so gathering and batching stay
    // out of the time.
    SceneObject* root = SceneObject::Create("Canvas", nullptr, std::make_unique<RectTransform>());
    root->AddComponent<Canvas>();
    auto* t = Node("Score", root->GetTransform(), Vec2(0.5f), Vec2(0), Vec2(600, 200))->AddComponent<Text>();
    t->fontSize = 140;
    // The text differs from the previous one in every iteration, so a layout kept from the last
    // call would not fit. It grows from one digit to five and wraps to "0" after 99999.
    int score = 0;
    for (auto _ : state) {
        // A score label changing every frame, as in play.
        t->text = std::to_string(score++ % 100000);
        benchmark::DoNotOptimize(t->Layout(1).glyphs.data());
    }
}
BENCHMARK(UiTextRelayout)->Name("UI/TextRelayout")->Unit(benchmark::kMicrosecond);

}  // namespace
