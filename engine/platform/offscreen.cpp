/*
 * Draws World frames without a visible window and supplies them to the screenshot hook.
 * EnsureOffscreenContext makes one shared hidden SDL window and GL context on demand,
 * OffscreenTarget supplies the framebuffer, and RenderWorldOffscreen joins them: context, target,
 * Screen size, one rendered frame, pixels read back. The other shared state is the kept final
 * frame, which lets the windowed loop leave a picture for the hook to write instead of rendering
 * again. Each target records the context generation it was built in and touches GL objects only
 * while that generation lasts.
 */
#include "engine/platform/offscreen.h"

#include <SDL.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/core/quality.h"
#include "engine/core/world.h"
#include "engine/platform/app_options.h"
#include "engine/platform/app_runner.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/screen.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"

namespace eng {
namespace {

// Once EnsureOffscreenContext has returned, window and context are either both set or both null.
// failed goes with the null case, and failure then holds the message repeated to later callers.
struct OffscreenContext {
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool startedVideo = false;
    bool failed = false;
    std::string failure;
};

OffscreenContext& Offscreen() {
    static OffscreenContext c;
    return c;
}

std::optional<Bitmap>& FinalFrame() {
    static std::optional<Bitmap> image;
    return image;
}

// The callback has no way to pass a message on, but the failure is remembered, so a later call
// that gives a string still receives the text.
bool Provide() { return EnsureOffscreenContext(nullptr); }

// The renderer may ask for a context (camera snapshots in headless runs).
[[maybe_unused]] const bool kProvider = (RenderDevice::SetOffscreenProvider(&Provide), true);

}  // namespace

bool EnsureOffscreenContext(std::string* error) {
    OffscreenContext& o = Offscreen();
    if (o.context) {
        if (!RenderDevice::HasContext()) {
            SDL_GL_MakeCurrent(o.window, o.context);
            RenderDevice::ContextCreated();
        }
        return true;
    }
    // Tested before failed, so a window's context still serves after an earlier offscreen attempt
    // went wrong.
    if (RenderDevice::HasContext()) return true;  // a window's context is current
    if (o.failed) {
        if (error) *error = o.failure;
        return false;
    }
    auto fail = [&](std::string why) {
        o.failed = true;
        o.failure = "no offscreen graphics: " + why;
        if (error) *error = o.failure;
        return false;
    };
    // SDL runs one video driver at a time, so a different one has to stop before the offscreen
    // driver can start. An offscreen driver already running is kept, and startedVideo stays false
    // so that shutdown leaves it running.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::string(driver) != "offscreen") SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Named explicitly: SDL would otherwise try X11 and Wayland first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
        o.startedVideo = true;
    }
    SetGlesAttributes(0);
    o.window = SDL_CreateWindow("corvelle", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!o.window) return fail(SDL_GetError());
    std::string why;
    o.context = CreateGlContext(o.window, why);
    if (!o.context) {
        SDL_DestroyWindow(o.window);
        o.window = nullptr;
        return fail(why);
    }
    return true;
}

void ShutdownOffscreenContext() {
    OffscreenContext& o = Offscreen();
    if (o.context) {
        if (!RenderDevice::HasContext()) SDL_GL_MakeCurrent(o.window, o.context);
        DestroyGlContext(o.context);
    }
    if (o.window) SDL_DestroyWindow(o.window);
    if (o.startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Clears failed as well; this is the only place that allows a new attempt after a failure.
    o = OffscreenContext();
}

// ---- target ------------------------------------------------------------------------

bool OffscreenTarget::Create(int width, int height, int samples, std::string* error) {
    Destroy();
    if (!RenderDevice::HasContext()) {
        if (error) *error = "no graphics context";
        return false;
    }
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the driver supports is a GL error, so 8 with a limit of 4
    // becomes 4. A negative request becomes 0, which gives single-sampled storage.
    samples_ = std::clamp(samples, 0, static_cast<int>(maxSamples));
    // Set before the first object is made: Destroy deletes nothing while this is 0, and the
    // failure path below relies on it to free a half-built target.
    generation_ = RenderDevice::Generation();
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // GL ES 3 cannot read pixels straight from a multisampled framebuffer, so Read needs this
    // single-sampled one to resolve into. Only colour is read back, hence no second depth buffer.
    if (ok && samples_ > 0) {
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glGenRenderbuffers(1, &resolveColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour_);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        if (error) *error = "offscreen framebuffer of " + std::to_string(width_) + "x" + std::to_string(height_) + " is incomplete";
        Destroy();
        return false;
    }
    return true;
}

void OffscreenTarget::Destroy() {
    // In a later context the same names could belong to other objects, so after a generation
    // change they are forgotten without being deleted.
    if (generation_ && generation_ == RenderDevice::Generation() && RenderDevice::HasContext()) {
        GLuint fbos[2] = {drawFbo_, resolveFbo_};
        GLuint rbs[3] = {colour_, depth_, resolveColour_};
        glDeleteFramebuffers(2, fbos);
        glDeleteRenderbuffers(3, rbs);
    }
    drawFbo_ = resolveFbo_ = colour_ = depth_ = resolveColour_ = 0;
    generation_ = 0;
}

Bitmap OffscreenTarget::Read() {
    Bitmap img;
    if (!drawFbo_ || generation_ != RenderDevice::Generation()) return img;
    GLuint readFrom = drawFbo_;
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // A multisample resolve requires identical source and destination rectangles and matching
        // colour formats, which is why both buffers are RGBA8 of the same size.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        readFrom = resolveFbo_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, readFrom);
    img = Bitmap(width_, height_);
    // Rows must be packed without padding to fit the bitmap: at width 3 a row is 12 bytes, which
    // an alignment of 8 would stretch to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return img;
}

// ---- whole frames ------------------------------------------------------------------

int QualitySamples() { return Quality::Level() > 2 ? 4 : 0; }

Bitmap RenderWorldOffscreen(World& world, int width, int height, std::string* error, int samples) {
    if (!EnsureOffscreenContext(error)) return {};
    OffscreenTarget target;
    // Any negative count follows the quality level, so level 3 gives 4 samples and level 2 gives
    // none; 0 explicitly turns multisampling off.
    if (!target.Create(width, height, samples < 0 ? QualitySamples() : samples, error)) return {};
    Screen::Set(target.Width(), target.Height(), 1);
    RenderSystem& rs = RenderSystem::Of(world);
    rs.SetScreenTarget(target.Framebuffer(), target.Width(), target.Height());
    bool drawn = rs.RenderFrame();
    // Done before either return, because the target's destructor deletes the framebuffer and the
    // renderer must not keep its name.
    rs.ClearScreenTarget();
    if (!drawn) {
        if (error) *error = "the renderer could not draw (shader error?)";
        return {};
    }
    return target.Read();
}

void KeepFinalFrame(Bitmap image) { FinalFrame() = std::move(image); }

void InstallOffscreenRendering(const AppOptions& options) {
    Screen::Set(options.windowWidth, options.windowHeight, 1);
    // Drops a picture left from an earlier run, which the hook would otherwise write in place of a
    // new one.
    FinalFrame().reset();
    gScreenshotHook = [](World& world, const AppOptions& o, const std::string& file) {
        std::string error;
        Bitmap image;
        if (FinalFrame()) {
            image = std::move(*FinalFrame());
            // Moving the bitmap out leaves the optional engaged, so without the reset a second
            // screenshot would take the emptied image instead of rendering.
            FinalFrame().reset();
        } else {
            image = RenderWorldOffscreen(world, o.windowWidth, o.windowHeight, &error);
        }
        if (image.Empty()) {
            std::fprintf(stderr, "corvelle: %s\n", error.c_str());
            return false;
        }
        if (!WritePngFile(file, image, &error)) {
            std::fprintf(stderr, "corvelle: %s\n", error.c_str());
            return false;
        }
        return true;
    };
}

}  // namespace eng
