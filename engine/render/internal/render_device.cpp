/*
 * Answers whether drawing is possible and, on request, makes a single attempt at an offscreen
 * context.
 */
#include "engine/render/internal/render_device.h"

#include "engine/core/log.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/offscreen_context.h"

namespace eng {
namespace {
bool gOffscreenTried = false;
}  // namespace

bool RenderDevice::HasContext() { return GlContextCurrent(); }
uint32_t RenderDevice::Generation() { return GlContextGeneration(); }

bool RenderDevice::EnsureContext() {
    if (GlContextCurrent()) return true;
    if (gOffscreenTried) return false;
    // Set before the attempt, so a failure counts too: later calls return false without repeating
    // the warning.
    gOffscreenTried = true;
    if (!EnsureOffscreenContext()) {
        Log::Warning("no offscreen graphics context: drawing is skipped");
        return false;
    }
    return GlContextCurrent();
}

}  // namespace eng
