// Shatter: breaking one glass block of the shipped template into its 3 or 4 cut
// pieces (hull cut, piece meshes, full clones with their bodies and colliders).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/world/entities_factory.h"
#include "game/world/objects/glass_block.h"
#include "game/world/stage.h"

namespace {

// Each iteration creates a block, times only its Shatter call, then counts and removes the pieces
// with the timer paused.
void ShatterGlass(benchmark::State& state) {
    eng::SettingsStore store{""};
    eng::SettingsStore::Install(&store);
    eng::Log::SetEnabled(false);
    auto world = std::make_unique<eng::World>();
    // A fixed seed starts each run from the same random sequence.
    eng::Random::Seed(11);
    game::Stage* stage = game::Stage::Create("", "77");
    size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::BaseObj* obj = game::EntitiesFactory::Create("Glass", stage->GameObjParent.Get());
        auto* glass = dynamic_cast<game::GlassBlock*>(obj);
        // The cast gives null for a null object as well as for one of another type. The break
        // still reaches the clean-up below the loop.
        if (!glass) {
            state.SkipWithError("the catalogue has no Glass");
            break;
        }
        glass->GetTransform()->SetLocalScale(eng::Vec3(4, 0.6f, 1));
        state.ResumeTiming();
        glass->Shatter();
        state.PauseTiming();
        // Pieces are gathered first and destroyed after the walk, so the world's objects are not
        // removed while being iterated.
        std::vector<eng::SceneObject*> clones;
        world->ForEachObject([&](eng::SceneObject* o) {
            if (o->Name() == "Glass(Clone)") clones.push_back(o);
        });
        // Overwritten each time, so the counter reports the last iteration's pieces, not an
        // average.
        pieces = clones.size();
        for (eng::SceneObject* o : clones) eng::DestroyImmediate(o);
        world->Frame(1.0f / 60);
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    // The stage goes before its world, and the store, a local, is uninstalled only after both.
    game::Stage::DestroyWorld();
    world.reset();
    eng::SettingsStore::Install(nullptr);
    eng::Log::SetEnabled(true);
}
BENCHMARK(ShatterGlass)->Name("Shatter/Glass")->Unit(benchmark::kMicrosecond);

}  // namespace
