#include "engine/platform/window.h"

#include <SDL.h>

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/platform/gl_context.h"

namespace eng {

bool Window::DisplayReachable(std::string& why) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Without a display server to talk to, say so plainly rather than let
    // SDL's probing of each driver print its own complaints.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        why = "no display found: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
#endif
    return true;
}

bool Window::Open(const WindowOptions& options, std::string& error) {
    Close();
    if (!DisplayReachable(error)) return false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            error = SDL_GetError();
            return false;
        }
        startedVideo_ = true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    offscreen_ = name == "offscreen" || name == "dummy";
    // SDL falls back to its offscreen driver when no display answers; a window
    // nobody can see is only wanted when asked for by name.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (offscreen_ && !(asked && name == asked)) {
        error = "no display found";
        Close();
        return false;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (offscreen_) flags |= SDL_WINDOW_HIDDEN;
    // Nobody sees an offscreen window's own pixels (screenshots draw into a
    // framebuffer of their own, multisampled by the quality level), and a
    // multisampled surface cost Mesa's software driver about 60 ms of code
    // generation before the first frame.
    const int samples = offscreen_ ? 0 : options.msaaSamples;
    SetGlesAttributes(samples);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_ && samples > 0) {
        // Some drivers refuse multisampled surfaces: go on without.
        SetGlesAttributes(0);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
    }
    if (!window_) {
        error = SDL_GetError();
        Close();
        return false;
    }
    context_ = CreateGlContext(window_, error);
    if (!context_) {
        error = "no OpenGL ES 3 context (" + error + ")";
        Close();
        return false;
    }
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    return true;
}

void Window::Close() {
    if (context_) DestroyGlContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    startedVideo_ = false;
}

void Window::DrawableSize(int& width, int& height) const { DrawableSizeOf(window_, width, height); }

void Window::DrawableSizeOf(SDL_Window* window, int& width, int& height) {
    width = height = 0;
    if (!window) return;
#ifdef __EMSCRIPTEN__
    if (emscripten_get_canvas_element_size("#canvas", &width, &height) == EMSCRIPTEN_RESULT_SUCCESS) return;
#endif
    SDL_GL_GetDrawableSize(window, &width, &height);
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace eng
