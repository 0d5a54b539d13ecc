// The frame pacer keeps at most two frames queued in the driver, and forgets
// the fences of a context that went away instead of waiting on them.

#include <gtest/gtest.h>

#include "engine/platform/offscreen_context.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/internal/gl.h"

namespace {

using eng::FramePacer;

void DrawSomething() {
    glClearColor(0.1f, 0.2f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

TEST(FramePacer, KeepsAtMostTwoFramesInFlight) {
    std::string error;
    if (!eng::EnsureOffscreenContext(&error)) GTEST_SKIP() << error;
    FramePacer pacer;
    for (int frame = 1; frame <= 6; ++frame) {
        DrawSomething();
        pacer.FrameSubmitted();
        EXPECT_EQ(pacer.Pending(), std::min<size_t>(frame, FramePacer::kMaxFramesInFlight));
    }
    pacer.Reset();
    EXPECT_EQ(pacer.Pending(), 0u);
    EXPECT_FALSE(eng::gl::CheckErrors("frame pacer"));
}

TEST(FramePacer, ForgetsTheFencesOfAnEarlierContext) {
    std::string error;
    if (!eng::EnsureOffscreenContext(&error)) GTEST_SKIP() << error;
    FramePacer pacer;
    DrawSomething();
    pacer.FrameSubmitted();
    DrawSomething();
    pacer.FrameSubmitted();
    ASSERT_EQ(pacer.Pending(), 2u);

    eng::ShutdownOffscreenContext();
    pacer.FrameSubmitted();  // no context: nothing to fence
    EXPECT_EQ(pacer.Pending(), 2u);
    ASSERT_TRUE(eng::EnsureOffscreenContext(&error)) << error;
    DrawSomething();
    pacer.FrameSubmitted();
    EXPECT_EQ(pacer.Pending(), 1u);
    EXPECT_FALSE(eng::gl::CheckErrors("frame pacer"));
}

}  // namespace
