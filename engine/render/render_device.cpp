/*
 * Tracks whether a GL context exists and gives each one a new number from 1 up, with 0 for none,
 * so holders of GL objects can tell when theirs belong to a lost context.
 */
#include "engine/render/render_device.h"

#include "engine/core/log.h"

namespace eng {
namespace {
bool gHasContext = false;
uint32_t gGeneration = 0;
uint32_t gNextGeneration = 1;
RenderDevice::Provider gProvider = nullptr;
bool gProviderTried = false;
}  // namespace

bool RenderDevice::HasContext() { return gHasContext; }
uint32_t RenderDevice::Generation() { return gHasContext ? gGeneration : 0; }

void RenderDevice::ContextCreated() {
    gHasContext = true;
    gGeneration = gNextGeneration++;
}

void RenderDevice::ContextLost() {
    gHasContext = false;
    gGeneration = 0;
}

bool RenderDevice::EnsureContext() {
    if (gHasContext) return true;
    if (!gProvider || gProviderTried) return false;
    // Set before the call, so a provider that fails is not asked again until SetOffscreenProvider
    // resets this.
    gProviderTried = true;
    if (!gProvider()) {
        Log::Warning("no offscreen graphics context: drawing is skipped");
        return false;
    }
    return gHasContext;
}

void RenderDevice::SetOffscreenProvider(Provider provider) {
    gProvider = provider;
    gProviderTried = false;
}

}  // namespace eng
