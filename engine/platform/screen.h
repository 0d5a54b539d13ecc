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
// --window size, and offscreen pictures set their own. Each World has its own
// screen, starting from the one set before it was made.

#include "engine/core/world_slot.h"
#include "engine/math/math.h"

namespace eng {

struct Screen {
    static int Width() { return Now().width; }
    static int Height() { return Now().height; }
    /// Drawable pixels per window coordinate.
    static float PixelScale() { return Now().scale; }
    static void Set(int width, int height, float pixelScale = 1.0f) {
        Size& now = Now();
        now.width = width > 0 ? width : 1;
        now.height = height > 0 ? height : 1;
        now.scale = pixelScale > 0 ? pixelScale : 1.0f;
    }
    /// The top safe-area inset the platform reports (a notch, a status bar over
    /// the page), in window coordinates; negative where it reports none.
    static float SafeAreaTop() { return Now().safeTop; }
    static bool HasSafeArea() { return Now().safeTop >= 0; }
    static void SetSafeAreaTop(float windowUnits) { Now().safeTop = windowUnits; }
    /// A window point (top-left origin, window coordinates) as a screen point
    /// (bottom-left origin, pixels).
    static Vec2 ToScreenPoint(float windowX, float windowY) {
        const Size& now = Now();
        return {windowX * now.scale, static_cast<float>(now.height) - windowY * now.scale};
    }

private:
    struct Size {
        int width = 540;
        int height = 960;
        float scale = 1.0f;
        float safeTop = -1.0f;
    };
    static Size& Now() { return size_.Get(); }
    static WorldSlot<Size> size_;
};

inline WorldSlot<Screen::Size> Screen::size_{NewWorlds::CopyOutside};

}  // namespace eng
