/*
 * Forwards static calls to the clock of the current world, looked up again on each call, so a
 * World must exist before these functions are used.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

namespace eng {
namespace {
Clock& C() { return World::Current()->GetClock(); }
}  // namespace

float Time::DeltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::UnscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return C().fixedDeltaTime; }
float Time::TimeScale() { return C().timeScale; }
// A negative scale becomes 0, which pauses scaled time.
void Time::SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
float Time::GameTime() { return static_cast<float>(C().inFixedStep ? C().fixedTime : C().time); }
float Time::UnscaledTime() { return static_cast<float>(C().unscaledTime); }
double Time::RealtimeSinceStartup() { return C().realtime; }
int64_t Time::FrameCount() { return C().frameCount; }

}  // namespace eng
