#pragma once
// A framebuffer of width x height to draw a whole picture into without a
// window: RGBA8 colour and depth 24 / stencil 8, multisampled when samples > 0
// (resolved when read). Needs a current context (EnsureOffscreenContext, or a
// window's).

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget() { Destroy(); }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool Create(int width, int height, int samples, std::string* error = nullptr);
    void Destroy();
    unsigned Framebuffer() const { return drawFbo_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The pixels drawn so far: Width() * Height() RGBA8 pixels, rows bottom-up;
    /// empty when the target is gone (its context was destroyed).
    std::vector<uint8_t> ReadPixels();

private:
    int width_ = 0, height_ = 0, samples_ = 0;
    unsigned drawFbo_ = 0, resolveFbo_ = 0;
    unsigned colour_ = 0, depth_ = 0, resolveColour_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace eng
