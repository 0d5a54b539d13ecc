// Tweens: one AfterUpdate of the tween system with 500 running tweens of the kinds
// the game uses (positions, scales, rotations, values with an update callback),
// all endless so the count stays at 500 for every iteration.

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace {

void TweenUpdate500(benchmark::State& state) {
    eng::World world;
    world.GetClock().deltaTime = 1.0f / 60;
    world.GetClock().unscaledDeltaTime = 1.0f / 60;
    float sink = 0;
    for (int i = 0; i < 500; ++i) {
        eng::Transform* t = eng::SceneObject::Create("T")->GetTransform();
        float d = 0.5f + 0.001f * static_cast<float>(i);
        switch (i % 4) {
            case 0: eng::Tween::LocalMove(t, eng::Vec3(1, 2, 3), d).SetLoops(-1, eng::LoopType::Yoyo); break;
            case 1:
                eng::Tween::LocalScale(t, 1.1f, d).SetEase(eng::Ease::OutBack).SetLoops(-1, eng::LoopType::Yoyo);
                break;
            case 2: eng::Tween::LocalRotate(t, eng::Vec3(10, -20, 0), d).SetLoops(-1).SetUnscaled(); break;
            default:
                eng::Tween::Value(0, 100, d, [&sink](float v) { sink += v; })
                    .SetEase(eng::Ease::Linear)
                    .SetLoops(-1)
                    .OnUpdate([t] { benchmark::DoNotOptimize(t); });
                break;
        }
    }
    eng::TweenSystem& system = eng::TweenSystem::Get();
    bench::AllocationMeter meter;
    for (auto _ : state) {
        system.AfterUpdate();
    }
    meter.Report(state);
    benchmark::DoNotOptimize(sink);
    state.counters["tweens"] = eng::Tween::ActiveCount();
}
BENCHMARK(TweenUpdate500)->Name("Tween/Update500");

}  // namespace
