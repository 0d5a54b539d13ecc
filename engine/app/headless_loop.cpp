/*
 * Steps the World by a constant 1/60 s, so simulated time follows from the frame count alone: 120
 * frames are 2 s, however long they take.
 */
#include "engine/app/headless_loop.h"

#include "engine/app/frame_services.h"
#include "engine/core/world.h"

namespace eng {

bool HeadlessLoop::Step() {
    // Zero or a negative frame count runs nothing.
    if (over_ || frames_ >= options_.frames) return false;
    const float kFrame = 1.0f / 60.0f;
    DeliverPlatformCallbacks();
    world_.Frame(kFrame);
    if (hooks_.afterFrame) hooks_.afterFrame(world_);
    ++frames_;
    if (hooks_.exitCode && hooks_.exitCode() >= 0) over_ = true;
    return !over_ && frames_ < options_.frames;
}

int RunHeadless(World& world, const AppOptions& options, const AppHooks& hooks) {
    HeadlessLoop loop(world, options, hooks);
    while (loop.Step()) {}
    return 0;
}

}  // namespace eng
