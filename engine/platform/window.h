#pragma once
// The game window: an SDL2 window with a GL ES 3.0 context, resizable,
// high-DPI aware, with vsync when the driver offers it.

#include <string>

struct SDL_Window;

namespace eng {

struct WindowOptions {
    std::string title;  // the product name
    int width = 540;    // window coordinates
    int height = 960;
    int msaaSamples = 0;
    bool vsync = true;
};

class Window {
public:
    Window() = default;
    ~Window() { Close(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// A cheap check before anything starts (audio, the first scene): false with
    /// the reason when there is plainly no display server to open a window on.
    static bool DisplayReachable(std::string& why);

    /// Starts SDL video, opens the window and makes its context current. False
    /// with a one-line reason when there is no display (or no GL ES 3).
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    SDL_Window* Handle() const { return window_; }
    /// Size of the drawable in pixels (above the window size on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    /// The pixel size of `window`'s drawable surface. In a browser that is the
    /// canvas's own buffer, which the page sizes (SDL would report the window's
    /// CSS size times the device's pixel ratio).
    static void DrawableSizeOf(SDL_Window* window, int& width, int& height);
    void Swap();
    /// The driver draws nowhere visible (SDL's offscreen driver).
    bool Offscreen() const { return offscreen_; }
    bool HasVsync() const { return vsync_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool vsync_ = false;
    bool startedVideo_ = false;
};

}  // namespace eng
