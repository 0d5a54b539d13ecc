#pragma once
// Offscreen rendering without a display: SDL's offscreen video driver (EGL on
// Mesa) gives a GL ES 3 context whose own surface is a tiny pbuffer, and every
// picture is drawn into a framebuffer object of our own of the wanted size.
// Used by `--headless --screenshot`, by render tests and by camera snapshots
// in headless runs.

#include <string>

#include "engine/render/bitmap.h"

namespace eng {

class World;
struct AppOptions;

/// Makes the offscreen context current, creating it on first use (the video
/// subsystem is started with the offscreen driver if it is not running).
/// False with a message when the machine has no offscreen GL.
bool EnsureOffscreenContext(std::string* error = nullptr);
/// Destroys the offscreen context and its window (and stops the video
/// subsystem if it was started for them); the next Ensure starts afresh.
void ShutdownOffscreenContext();

/// A framebuffer of width x height: RGBA8 colour and depth 24 / stencil 8,
/// multisampled when samples > 0 (resolved when read). Needs a current context.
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
    /// The pixels drawn so far, rows bottom-up.
    Bitmap Read();

private:
    int width_ = 0, height_ = 0, samples_ = 0;
    unsigned drawFbo_ = 0, resolveFbo_ = 0;
    unsigned colour_ = 0, depth_ = 0, resolveColour_ = 0;
    uint32_t generation_ = 0;
};

/// Renders the World's current state once (every camera, then the overlays)
/// into an offscreen target of width x height and returns the picture; an
/// empty image (message in `error`) when there is no GL. The Screen takes this
/// size. `samples`: -1 follows the quality level.
Bitmap RenderWorldOffscreen(World& world, int width, int height, std::string* error = nullptr, int samples = -1);

/// MSAA samples of the current quality level (4 above level 2, else none).
int QualitySamples();

/// Called at the start of a run: the Screen takes the --window size and the
/// screenshot hook of the app runner is installed.
void InstallOffscreenRendering(const AppOptions& options);

/// The windowed loop keeps its final frame here for --screenshot, taken before
/// its window closes.
void KeepFinalFrame(Bitmap image);

}  // namespace eng
