/*
 * Creates off-screen targets on demand and recycles temporary ones through a pool. Sampling,
 * drawing and read-back all pass through EnsureGl, which builds the GL objects on the first call
 * with a context and does nothing while the framebuffer is live. The pool owns its targets: Get
 * and Release only flip a flag, while Trim destroys idle ones. Trim also supplies the frame number
 * that Release stamps on a target, so it has to be called regularly for ages to mean anything.
 */
#include "engine/render/render_texture.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/internal/gl.h"
#include "engine/render/internal/render_device.h"
#include "engine/render/render_system.h"

namespace eng {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192)), depthBits_(depthBits) {
    // The size was already clamped in the initialisers, so the message quotes the request: 0x64 is
    // reported and becomes 1x64. A side above 8192 is cut to 8192 without a warning.
    if (width <= 0 || height <= 0)
        Log::Warning("render texture of size " + std::to_string(width) + "x" + std::to_string(height) +
                     " made 1 pixel wide");
    // Matches the linear, clamped sampling that EnsureGl sets on the GL texture.
    filterMode = FilterMode::Bilinear;
    wrapMode = WrapMode::Clamp;
}

RenderTexture::~RenderTexture() { ReleaseTargets(); }

AssetPtr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    return AssetPtr<RenderTexture>::Make(width, height, depthBits);
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits) {
    return RenderSystem::Current().TexturePool().Get(width, height, depthBits);
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    // Without a World there is no pool to return to, and RenderSystem::Current would dereference a
    // null World.
    if (texture && World::Current()) RenderSystem::Current().TexturePool().Release(texture);
}

// Names that are not live are dropped without a GL call. Clearing all three lets EnsureGl build
// the target again later.
void RenderTexture::ReleaseTargets() {
    if (fbo_.Live()) {
        GLuint id = fbo_.id;
        glDeleteFramebuffers(1, &id);
    }
    if (color_.Live()) {
        GLuint id = color_.id;
        glDeleteTextures(1, &id);
    }
    if (depth_.Live()) {
        GLuint id = depth_.id;
        glDeleteRenderbuffers(1, &id);
    }
    fbo_ = color_ = depth_ = {};
}

// Returns true only with a complete framebuffer. Building also changes the bound framebuffer,
// viewport, scissor test and clear colour and leaves them changed; when the target is already live
// nothing is bound, so callers bind what they need.
bool RenderTexture::EnsureGl() {
    if (!RenderDevice::HasContext()) return false;
    if (fbo_.Live()) return true;
    const uint32_t gen = RenderDevice::Generation();
    GLuint tex = 0, fbo = 0, depth = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // A null pointer allocates storage with undefined pixels, which is why the new target is
    // cleared below.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps, so the filter must
    // be set for the texture to be usable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    // A request of 1 to 16 bits gets a 16-bit depth buffer without stencil; anything larger gets
    // 24-bit depth with stencil. With 0 no renderbuffer is made.
    if (depthBits_ > 0) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        if (depthBits_ <= 16) {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width_, height_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
    }
    // Stored before the status check so that ReleaseTargets can delete them on failure. A failed
    // target is therefore tried again at the next call.
    fbo_ = {fbo, gen};
    color_ = {tex, gen};
    depth_ = {depth, gen};
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render texture framebuffer incomplete (" + std::to_string(status) + ")");
        ReleaseTargets();
        return false;
    }
    // Start from transparent black, as a fresh target reads.
    glViewport(0, 0, width_, height_);
    // glClear respects the scissor rectangle, so a leftover one would leave part of the target
    // undefined.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

unsigned RenderTexture::GlTexture() { return EnsureGl() ? color_.id : 0; }

unsigned RenderTexture::GlFramebuffer() { return EnsureGl() ? fbo_.id : 0; }

bool RenderTexture::BindForDrawing() {
    if (!EnsureGl()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id);
    return true;
}

Bitmap RenderTexture::ReadPixels() {
    Bitmap img;
    if (!EnsureGl()) return img;
    GLint saved = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved);
    // Reads come from the bound framebuffer, so this target is bound for the read and the binding
    // found before is put back afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id);
    img = Bitmap(width_, height_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(saved));
    return img;
}

// ---- pool ------------------------------------------------------------------------

RenderTexture* RenderTexturePool::Get(int width, int height, int depthBits) {
    for (auto& t : textures_) {
        // Stored sizes are clamped, so the request is clamped too: a 10000-wide target is kept as
        // 8192 and could otherwise never be found again. Depth is compared as requested. A reused
        // target is not cleared here.
        if (!t->inUse_ && t->width_ == std::clamp(width, 1, 8192) && t->height_ == std::clamp(height, 1, 8192) &&
            t->depthBits_ == depthBits) {
            t->inUse_ = true;
            return t.get();
        }
    }
    auto t = std::make_unique<RenderTexture>(width, height, depthBits);
    t->temporary_ = true;
    t->inUse_ = true;
    t->name = "Temporary";
    textures_.push_back(std::move(t));
    // The pointer stays valid when the vector grows, because each target lives in its own heap
    // allocation.
    return textures_.back().get();
}

void RenderTexturePool::Release(RenderTexture* texture) {
    for (auto& t : textures_) {
        if (t.get() == texture) {
            t->inUse_ = false;
            t->releasedFrame_ = frame_;
            return;
        }
    }
    Log::Warning("ReleaseTemporary of a render texture that is not from the pool");
}

void RenderTexturePool::Trim(int64_t frame, int keepFrames) {
    frame_ = frame;
    // With keepFrames 120, a target released at frame 100 survives frame 220 and is freed at 221.
    // With -1, one released in this same frame goes too, as 0 > -1. Targets in use are kept
    // whatever their age.
    textures_.erase(std::remove_if(textures_.begin(), textures_.end(),
                                   [&](const auto& t) { return !t->inUse_ && frame - t->releasedFrame_ > keepFrames; }),
                    textures_.end());
}

size_t RenderTexturePool::InUse() const {
    size_t n = 0;
    for (const auto& t : textures_) n += t->inUse_ ? 1 : 0;
    return n;
}

}  // namespace eng
