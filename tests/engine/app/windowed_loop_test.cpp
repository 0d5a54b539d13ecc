// The windowed loop on SDL's offscreen driver: frames run and draw into the
// window, --frames ends the run, and --screenshot gets the final frame back.

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/app/screenshot.h"
#include "engine/app/windowed_loop.h"
#include "engine/platform/event_hooks.h"
#include "engine/platform/screen.h"
#include "tests/engine/render/render_test_support.h"

namespace rendertest {
namespace {

// The World holds one camera that clears to green, so the frame that goes from RunWindowed through
// WriteScreenshot into a PNG and back can be checked by its size and a single pixel.
TEST(WindowLoop, RunsFramesAndReturnsTheFinalFrameForTheScreenshot) {
    // The last argument 0 keeps a driver already set in the environment; offscreen is only the
    // fallback, and it must be in place before SDL starts its video.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side from writing to the same file.
    const std::string file =
        (fs::temp_directory_path() / ("corvelle_window_" + std::to_string(::getpid()) + ".png")).string();
    World world;
    SceneObject* cam = SceneObject::Create("Camera");
    cam->SetTag("MainCamera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color(0, 1, 0, 1);

    AppOptions options;
    options.frames = 3;
    options.windowWidth = 120;
    options.windowHeight = 200;
    options.screenshot = file;
    int frames = 0;
    AppHooks hooks;
    hooks.afterFrame = [&](World&) { ++frames; };
    Screen::Set(options.windowWidth, options.windowHeight);
    WindowedRun run = RunWindowed(world, options, hooks);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.finalFrame.Empty());
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(world.GetClock().frameCount, 3);
    EXPECT_EQ(RenderSystem::Of(world).LastFrameStats().cameras, 1);
    EXPECT_EQ(Screen::Width(), 120);
    EXPECT_EQ(Screen::Height(), 200);

    std::string error;
    ASSERT_TRUE(WriteScreenshot(world, options, file, std::move(run.finalFrame), error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto img = DecodePng(bytes.data(), bytes.size());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 120);
    EXPECT_EQ(img->height, 200);
    EXPECT_TRUE(Near(img->GetPixel(60, 100), Color(0, 1, 0)));
    fs::remove(file);
}

// The test drives itself through SDL's queue: the hook after frame 2 pushes the focus loss, the
// pause handler answers with the focus gain, and the journal records the order in which the loop
// hears them. The gain pushed during the pause is heard only after frame 3, and the limit of four
// frames ends the run.
TEST(WindowLoop, FocusLossAndReturnAreHeard) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    World world;
    AppOptions options;
    options.frames = 4;
    options.windowWidth = 64;
    options.windowHeight = 64;
    // SDL_PushEvent copies the event into the queue, so a local is enough.
    auto push = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    };
    std::vector<std::string> journal;
    AppHooks hooks;
    hooks.afterFrame = [&](World& w) {
        journal.push_back("frame " + std::to_string(w.GetClock().frameCount));
        if (w.GetClock().frameCount == 2) push(SDL_WINDOWEVENT_FOCUS_LOST);
    };
    int seen = 0;
    ListenerId events = PlatformEvents::AddEventHandler([&](const SDL_Event& e) { seen += e.type == SDL_WINDOWEVENT; });
    ListenerId pauses = PlatformEvents::AddPauseHandler([&](bool paused) {
        journal.push_back(paused ? "paused" : "resumed");
        if (paused) push(SDL_WINDOWEVENT_FOCUS_GAINED);
    });
    ASSERT_EQ(RunWindowed(world, options, hooks).exitCode, 0);
    PlatformEvents::RemoveEventHandler(events);
    PlatformEvents::RemovePauseHandler(pauses);
    // The frame after the pause still draws: it shows what the pause opened.
    const std::vector<std::string> expected = {"frame 1", "frame 2", "paused", "frame 3", "resumed", "frame 4"};
    EXPECT_EQ(journal, expected);
    // Two is a lower bound, the loss and the gain pushed here; the platform may add window events
    // of its own.
    EXPECT_GE(seen, 2) << "listeners see the platform's events";
}

// No frame limit is set, so the run lasts until the exitCode hook reports 0. Three moments on one
// clock (the pause, the last frame drawn while away, the return) then show whether drawing went on
// briefly and stopped before the window came back.
TEST(WindowLoop, APausedWindowDrawsWhatThePauseOpenedThenWaitsForEvents) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    World world;
    AppOptions options;
    options.windowWidth = 64;
    options.windowHeight = 64;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
    // The window comes back on its own 1.2 s after it went away.
    constexpr Uint32 kAwayMs = 1200;
    // SDL runs this callback on its timer thread, so it touches none of the test's variables and
    // only pushes an event; returning 0 keeps the timer from firing again.
    auto back = [](Uint32, void*) -> Uint32 {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&e);
        return 0;
    };
    // A negative time means the moment has not come yet, so frames before the pause count neither
    // as away nor as back.
    double pausedAt = -1, resumedAt = -1, lastFrameAway = -1;
    int framesAway = 0, framesBack = 0;
    AppHooks hooks;
    hooks.afterFrame = [&](World& w) {
        if (pausedAt >= 0 && resumedAt < 0) {
            ++framesAway;
            lastFrameAway = seconds();
        } else if (resumedAt >= 0) {
            ++framesBack;
        }
        if (w.GetClock().frameCount == 2) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&e);
        }
    };
    // -1 lets the loop go on; 0 ends it and becomes the run's exit code once three frames have
    // followed the return.
    hooks.exitCode = [&] { return framesBack >= 3 ? 0 : -1; };
    SDL_TimerID timer = 0;
    ListenerId pauses = PlatformEvents::AddPauseHandler([&](bool paused) {
        if (paused) {
            pausedAt = seconds();
            timer = SDL_AddTimer(kAwayMs, back, nullptr);
        } else {
            resumedAt = seconds();
        }
    });
    // The pause handler starts a timer during the run, so the timer subsystem has to be up first.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
    ASSERT_EQ(RunWindowed(world, options, hooks).exitCode, 0);
    PlatformEvents::RemovePauseHandler(pauses);
    if (timer) SDL_RemoveTimer(timer);
    ASSERT_GE(pausedAt, 0);
    ASSERT_GE(resumedAt, 0) << "the window came back";
    EXPECT_GE(framesAway, 1) << "frames after the pause draw what it opened";
    EXPECT_LT(lastFrameAway - pausedAt, StillFrames::kSettleSeconds + 0.5) << "then the loop stops drawing";
    // A loop that kept drawing would leave only about one frame's time here. If the last frame
    // came 0.5 s after the pause, the gap to the return at about 1.2 s would be 0.7 s.
    EXPECT_GT(resumedAt - lastFrameAway, 0.3) << "and waits while the window is away";
    EXPECT_GE(framesBack, 3) << "frames run again once it is back";
}

// No loop runs here: the empty frame passed to WriteScreenshot makes it render the World itself,
// at the size in the options.
TEST(WindowLoop, ScreenshotOfAHeadlessRunRendersOffscreen) {
    namespace fs = std::filesystem;
    const std::string file =
        (fs::temp_directory_path() / ("corvelle_headless_" + std::to_string(::getpid()) + ".png")).string();
    World world;
    SceneObject* cam = SceneObject::Create("Camera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color(1, 0, 1, 1);
    AppOptions options;
    options.headless = true;
    options.windowWidth = 90;
    options.windowHeight = 160;
    Screen::Set(options.windowWidth, options.windowHeight);
    std::string error;
    ASSERT_TRUE(WriteScreenshot(world, options, file, {}, error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto img = DecodePng(bytes.data(), bytes.size());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 90);
    EXPECT_TRUE(Near(img->GetPixel(10, 150), Color(1, 0, 1)));
    EXPECT_FALSE(WriteScreenshot(world, options, "/nonexistent-dir/x.png", {}, error));
    EXPECT_NE(error.find("cannot"), std::string::npos) << error;
    fs::remove(file);
}

}  // namespace
}  // namespace rendertest
