#pragma once
// Frame time of the current world. Inside FixedUpdate and physics messages,
// DeltaTime() is the fixed step, as scripts expect.

#include <cstdint>

namespace eng {

struct Time {
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();  // 0.02 s
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float GameTime();  // scaled seconds since start
    static float UnscaledTime();
    static double RealtimeSinceStartup();  // real seconds (simulated in headless runs)
    static int64_t FrameCount();
};

}  // namespace eng
