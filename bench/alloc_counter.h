#pragma once
// Heap allocations counted across the whole bench binary: this binary replaces
// the global operator new, so every C++ allocation (ours, the standard
// library's, Bullet's through new) goes through one counter. C allocations
// (malloc in SDL, Mesa, Bullet's aligned allocator) are not seen.
//
//   bench::AllocationMeter meter;
//   for (auto _ : state) { ... }
//   meter.Report(state);        // counter "allocs/frame": allocations per iteration
//
// Work done outside the timing (a rebuild between Pause/ResumeTiming) is left
// out by pausing the meter alongside the timer.

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

/// Operator new calls (of every form) since the process started.
uint64_t AllocationCount();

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
