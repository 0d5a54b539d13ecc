#include "engine/render/frame_pacer.h"

#include "engine/platform/target.h"
#include "engine/render/internal/gl.h"
#include "engine/render/internal/render_device.h"

namespace eng {
namespace {

// A frame of the slowest software rasteriser takes well under a second; the
// bound only keeps a hung driver from freezing the loop for good.
constexpr GLuint64 kWaitLimitNs = 1'000'000'000;

GLsync AsSync(void* fence) { return static_cast<GLsync>(fence); }

}  // namespace

void FramePacer::FrameSubmitted() {
    if (!RenderDevice::HasContext()) return;
    if (generation_ != RenderDevice::Generation()) {
        // Fences of another context are not ours to wait for or delete.
        fences_.fill(nullptr);
        first_ = count_ = 0;
        generation_ = RenderDevice::Generation();
    }
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!fence) return;
    fences_[(first_ + count_) % fences_.size()] = fence;
    ++count_;
    if constexpr (target::kBlockingFenceWaits) {
        while (count_ > kMaxFramesInFlight) {
            // The flush bit makes sure the fence itself reaches the driver.
            glClientWaitSync(AsSync(fences_[first_]), GL_SYNC_FLUSH_COMMANDS_BIT, kWaitLimitNs);
            PopOldest();
        }
    } else {
        // No client wait above a timeout of 0 (WebGL): drop what has passed.
        while (count_ > 0) {
            const GLenum state = glClientWaitSync(AsSync(fences_[first_]), 0, 0);
            if (state != GL_ALREADY_SIGNALED && state != GL_CONDITION_SATISFIED) break;
            PopOldest();
        }
        // A browser that lags keeps its own queue; never hold more fences than slots.
        if (count_ == fences_.size()) PopOldest();
    }
}

void FramePacer::Reset() {
    if (RenderDevice::HasContext() && generation_ == RenderDevice::Generation()) {
        while (count_ > 0) PopOldest();
    }
    fences_.fill(nullptr);
    first_ = count_ = 0;
    generation_ = 0;
}

void FramePacer::PopOldest() {
    glDeleteSync(AsSync(fences_[first_]));
    fences_[first_] = nullptr;
    first_ = (first_ + 1) % fences_.size();
    --count_;
}

}  // namespace eng
