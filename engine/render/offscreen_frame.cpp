/*
 * Draws one frame of a World into a temporary target and copies the pixels out. The GL context
 * must exist before the target is created, and the pixels must be read before the target goes out
 * of scope.
 */
#include "engine/render/offscreen_frame.h"

#include "engine/core/quality.h"
#include "engine/core/world.h"
#include "engine/platform/offscreen_context.h"
#include "engine/platform/offscreen_target.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"

namespace eng {

int QualitySamples() { return Quality::Level() > 2 ? 4 : 0; }

Bitmap RenderWorldOffscreen(World& world, int width, int height, std::string* error, int samples) {
    if (!EnsureOffscreenContext(error)) return {};
    OffscreenTarget target;
    if (!target.Create(width, height, samples < 0 ? QualitySamples() : samples, error)) return {};
    // Set from the target's actual size, before the frame is rendered.
    Screen::Set(target.Width(), target.Height(), 1);
    RenderSystem& rs = RenderSystem::Of(world);
    rs.SetScreenTarget(target.Framebuffer(), target.Width(), target.Height());
    bool drawn = rs.RenderFrame();
    // Comes before both returns, so the render system does not keep a framebuffer that is local to
    // this function.
    rs.ClearScreenTarget();
    if (!drawn) {
        if (error) *error = "the renderer could not draw (shader error?)";
        return {};
    }
    Bitmap image;
    image.rgba = target.ReadPixels();
    if (image.rgba.empty()) return image;
    image.width = target.Width();
    image.height = target.Height();
    return image;
}

}  // namespace eng
