// Start-up as a player meets it: a fresh process of the game, windowed on SDL's
// offscreen driver, up to the first frame of its main scene (the boot scene's
// frame, then the main scene's), beside a bare SDL2 + GL ES 3 program that opens
// the same window and swaps one cleared frame. Unlike Startup/FirstFrame this
// counts what a new process pays: loading and relocating libraries, page
// faults, the driver's start and shader compiles. Each child is stopped at its
// frame by a preloaded probe, so teardown is not timed; "cpu_ms" is the CPU time
// of the child's threads until then.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path BinaryFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

struct ChildRun {
    bool ok = false;
    double seconds = 0;  // start to the probed frame
    double cpuSeconds = 0;
    std::string error;
};

// Starts `args` (args[0] a path) with the probe, waits for its report and its end.
ChildRun RunToFrame(const std::vector<std::string>& args, int swaps) {
    ChildRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        run.error = "pipe failed";
        return run;
    }
    const std::string probe = (BinaryFolder() / "corvelle-first-frame-probe.so").string();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        setenv("LD_PRELOAD", probe.c_str(), 1);
        setenv("CORVELLE_PROBE_FD", std::to_string(pipeFds[1]).c_str(), 1);
        setenv("CORVELLE_PROBE_SWAPS", std::to_string(swaps).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    int64_t frameNs = 0;
    const bool reported = read(pipeFds[0], &frameNs, sizeof frameNs) == static_cast<ssize_t>(sizeof frameNs);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!reported) {
        run.error = args[0] + " ended before its frame (status " + std::to_string(status) + ")";
        return run;
    }
    const int64_t startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    run.ok = true;
    run.seconds = static_cast<double>(frameNs - startNs) * 1e-9;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return run;
}

void TimeProcess(benchmark::State& state, const std::vector<std::string>& args, int swaps) {
    if (!fs::exists(args[0])) {
        state.SkipWithError((args[0] + " is not built").c_str());
        return;
    }
    ChildRun warm = RunToFrame(args, swaps);  // disk and shader caches as a player's second start finds them
    if (!warm.ok) {
        state.SkipWithError(warm.error.c_str());
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        ChildRun run = RunToFrame(args, swaps);
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        cpu += run.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

void StartupBareSdlWindowedFirstFrame(benchmark::State& state) {
    TimeProcess(state, {(BinaryFolder() / "corvelle-bare-first-frame").string()}, 1);
}
BENCHMARK(StartupBareSdlWindowedFirstFrame)
    ->Name("Startup/BareSdlWindowedFirstFrame")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void StartupWindowedFirstFrame(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / ("corvelle-bench-windowed-" + std::to_string(getpid()));
    TimeProcess(state, {(BinaryFolder() / "corvelle").string(), "--frames", "2", "--data-dir", data.string()}, 2);
    fs::remove_all(data);
}
BENCHMARK(StartupWindowedFirstFrame)
    ->Name("Startup/WindowedFirstFrame")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
