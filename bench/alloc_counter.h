#pragma once
// Heap allocations per benchmark iteration, read from the program-wide counter
// of tests/support/alloc_counter.h (the bench binary links it).
//
//   bench::AllocationMeter meter;
//   for (auto _ : state) { ... }
//   meter.Report(state);        // counter "allocs/frame": allocations per iteration
//
// Work done outside the timing (a rebuild between Pause/ResumeTiming) is left
// out by pausing the meter alongside the timer.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "tests/support/alloc_counter.h"

namespace bench {

using testsupport::AllocationCount;

class AllocationMeter {
public:
    AllocationMeter() : start_(AllocationCount()) {}
    void Pause() { pausedAt_ = AllocationCount(); }
    void Resume() { skipped_ += AllocationCount() - pausedAt_; }
    /// Allocations counted since construction, less the paused spans.
    uint64_t Count() const { return AllocationCount() - start_ - skipped_; }
    void Report(benchmark::State& state) const {
        state.counters["allocs/frame"] =
            benchmark::Counter(static_cast<double>(Count()), benchmark::Counter::kAvgIterations);
    }

private:
    uint64_t start_;
    uint64_t pausedAt_ = 0;
    uint64_t skipped_ = 0;
};

}  // namespace bench
