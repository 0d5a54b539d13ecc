#pragma once
// The screen: the pixel size of the frame's final render target (the window's
// drawable, or the offscreen framebuffer of a headless screenshot) and how many
// of those pixels one window coordinate spans (above 1 on high-DPI displays).
//
// Screen points count in these pixels from the bottom-left corner, as camera
// conversions expect; platform events arrive in window coordinates from the
// top-left, so input converts with ToScreenPoint.
//
// Header-only: input, UI and render read it every frame. Written by the app's
// windowed loop each frame from the window's drawable; headless runs keep the
// --window size, and offscreen pictures set their own.

#include "engine/math/math.h"

namespace eng {

struct Screen {
    static int Width() { return width_; }
    static int Height() { return height_; }
    /// Drawable pixels per window coordinate.
    static float PixelScale() { return scale_; }
    static void Set(int width, int height, float pixelScale = 1.0f) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
        scale_ = pixelScale > 0 ? pixelScale : 1.0f;
    }
    /// The top safe-area inset the platform reports (a notch, a status bar over
    /// the page), in window coordinates; negative where it reports none.
    static float SafeAreaTop() { return safeTop_; }
    static bool HasSafeArea() { return safeTop_ >= 0; }
    static void SetSafeAreaTop(float windowUnits) { safeTop_ = windowUnits; }
    /// A window point (top-left origin, window coordinates) as a screen point
    /// (bottom-left origin, pixels).
    static Vec2 ToScreenPoint(float windowX, float windowY) {
        return {windowX * scale_, static_cast<float>(height_) - windowY * scale_};
    }

private:
    inline static int width_ = 540;
    inline static int height_ = 960;
    inline static float scale_ = 1.0f;
    inline static float safeTop_ = -1.0f;
};

}  // namespace eng
