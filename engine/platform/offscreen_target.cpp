/*
 * Builds a framebuffer from renderbuffers, lets callers draw into it through its name, and copies
 * the colour back to memory. Create must succeed before ReadPixels returns anything, and it may be
 * called again because it destroys the old buffers first. The recorded context generation ties the
 * GL names to the context that made them.
 */
#include "engine/platform/offscreen_target.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/platform/gl_context.h"

namespace eng {

bool OffscreenTarget::Create(int width, int height, int samples, std::string* error) {
    Destroy();
    if (!GlContextCurrent()) {
        if (error) *error = "no graphics context";
        return false;
    }
    // Zero or negative sizes become 1, so 0 x -5 yields a 1 x 1 target; Width() and Height()
    // report the adjusted size.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::clamp(samples, 0, static_cast<int>(maxSamples));
    // Must precede the object creation, since Destroy skips deletion while this is 0 and would
    // leak the buffers of an incomplete framebuffer.
    generation_ = GlContextGeneration();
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
        if (error)
            *error =
                "offscreen framebuffer of " + std::to_string(width_) + "x" + std::to_string(height_) + " is incomplete";
        Destroy();
        return false;
    }
    return true;
}

void OffscreenTarget::Destroy() {
    // Names from a past context may denote unrelated objects in the current one, so they are then
    // only zeroed.
    if (generation_ && generation_ == GlContextGeneration() && GlContextCurrent()) {
        GLuint fbos[2] = {drawFbo_, resolveFbo_};
        GLuint rbs[3] = {colour_, depth_, resolveColour_};
        // GL ignores zeros here, so the resolve names need no check when there is no
        // multisampling.
        glDeleteFramebuffers(2, fbos);
        glDeleteRenderbuffers(3, rbs);
    }
    drawFbo_ = resolveFbo_ = colour_ = depth_ = resolveColour_ = 0;
    generation_ = 0;
}

std::vector<uint8_t> OffscreenTarget::ReadPixels() {
    std::vector<uint8_t> rgba;
    if (!drawFbo_ || generation_ != GlContextGeneration()) return rgba;
    GLuint readFrom = drawFbo_;
    // Multisampled pixels cannot be read directly in GL ES 3; the blit averages them into the
    // single-sampled framebuffer, which is read instead.
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        readFrom = resolveFbo_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, readFrom);
    // Four bytes per pixel, multiplied as size_t to avoid int overflow: 540 x 960 needs 2,073,600
    // bytes.
    rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return rgba;
}

}  // namespace eng
