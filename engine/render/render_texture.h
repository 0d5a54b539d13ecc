#pragma once
// RenderTexture: an off-screen colour target (RGBA8) with an optional depth
// buffer that cameras render into and UI raw images show. GL objects are made
// on first use while a context is current.
//
// Temporary targets come from a pool of the current World:
// GetTemporary hands out a free target of the same size and depth (or a new
// one) and ReleaseTemporary gives it back; targets left unused for a while are
// freed. The pool owns them: hold them by Ref and release them, never delete.

#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace eng {

class RenderTexture : public Texture {
    ENG_TYPE(RenderTexture)
public:
    /// depthBits: 0, 16 or 24 (24 comes with an 8-bit stencil).
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;

    static AssetPtr<RenderTexture> Create(int width, int height, int depthBits = 24);
    static RenderTexture* GetTemporary(int width, int height, int depthBits = 24);
    static void ReleaseTemporary(RenderTexture* texture);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    int DepthBits() const { return depthBits_; }

    unsigned GlTexture() override;
    /// Binds the framebuffer for drawing; false without a context.
    bool BindForDrawing();
    unsigned GlFramebuffer();
    /// The pixels as last rendered (a GL read-back); an empty image without a
    /// context. Rows bottom-up.
    Bitmap ReadPixels();

private:
    friend class RenderTexturePool;
    bool EnsureGl();
    void ReleaseTargets();
    int width_, height_, depthBits_;
    GpuName fbo_, color_, depth_;
    // Pool bookkeeping.
    bool temporary_ = false;
    bool inUse_ = false;
    int64_t releasedFrame_ = 0;
};

/// The temporary targets of one World (owned by its RenderSystem).
class RenderTexturePool {
public:
    RenderTexture* Get(int width, int height, int depthBits);
    void Release(RenderTexture* texture);
    /// Frees targets released more than `keepFrames` frames ago.
    void Trim(int64_t frame, int keepFrames = 120);
    /// Frees every released target now (an asset unload).
    void FreeReleased(int64_t frame) { Trim(frame, -1); }
    size_t Size() const { return textures_.size(); }
    size_t InUse() const;

private:
    std::vector<std::unique_ptr<RenderTexture>> textures_;
    int64_t frame_ = 0;
};

}  // namespace eng
