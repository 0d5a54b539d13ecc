// The automatic player: one whole search for a win of the first official level,
// from the first frame to the proven script, so that the cost of a search (and
// of every attempt it plays) is watched. Run with one attempt at a time (the
// cost of an attempt: `per_attempt`) and with one per core.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "tools/autoplay/lib/search.h"

namespace {

void SearchLevel1001(benchmark::State& state) {
    const bool logWas = eng::Log::Enabled();
    eng::Log::SetEnabled(false);
    autoplay::LevelRun run;
    run.docPath = std::string(CORVELLE_SOURCE_DIR) + "/levels/official/1001.json";
    run.levelKey = "1001";
    autoplay::SearchOptions options;
    options.jobs = static_cast<int>(state.range(0));  // 0: one per core
    autoplay::SearchResult result;
    for (auto _ : state) {
        result = autoplay::Search(run, options);
        if (!result.won) {
            state.SkipWithError(("no win found: " + result.error).c_str());
            break;
        }
    }
    eng::Log::SetEnabled(logWas);
    state.counters["attempts"] = result.rollouts;
    state.counters["pulls"] = result.pulls;
    state.counters["per_attempt"] = benchmark::Counter(
        result.rollouts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(SearchLevel1001)
    ->Name("Autoplay/Level1001")
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
