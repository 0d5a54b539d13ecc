/*
 * Keeps one hidden SDL window with a GL context for drawing without a display.
 * EnsureOffscreenContext tries the cheapest answer first: its own context, then one that is
 * already current, then a remembered failure, and only then creation. ShutdownOffscreenContext
 * undoes whatever was created and resets the shared record, so a failed attempt can be repeated
 * only after it.
 */
#include "engine/platform/offscreen_context.h"

#include <SDL.h>

#include "engine/platform/gl_context.h"

namespace eng {
namespace {

struct OffscreenContext {
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool startedVideo = false;
    bool failed = false;
    std::string failure;
};

OffscreenContext& Offscreen() {
    static OffscreenContext c;
    return c;
}

}  // namespace

bool EnsureOffscreenContext(std::string* error) {
    OffscreenContext& o = Offscreen();
    if (o.context) {
        if (!GlContextCurrent()) MakeGlContextCurrent(o.window, o.context);
        return true;
    }
    if (GlContextCurrent()) return true;  // a window's context is current
    if (o.failed) {
        if (error) *error = o.failure;
        return false;
    }
    auto fail = [&](std::string why) {
        o.failed = true;
        o.failure = "no offscreen graphics: " + why;
        if (error) *error = o.failure;
        return false;
    };
    // Only one SDL video driver can run at a time, so any other is stopped here; one that is
    // already offscreen is reused and startedVideo stays false.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::string(driver) != "offscreen") SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Named explicitly: SDL would otherwise try X11 and Wayland first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
        o.startedVideo = true;
    }
    SetGlesAttributes(0);
    o.window = SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!o.window) return fail(SDL_GetError());
    std::string why;
    o.context = CreateGlContext(o.window, why);
    // The window is useless without its context, and later calls would return the stored failure
    // before reaching it, so it is closed now.
    if (!o.context) {
        SDL_DestroyWindow(o.window);
        o.window = nullptr;
        return fail(why);
    }
    return true;
}

void ShutdownOffscreenContext() {
    OffscreenContext& o = Offscreen();
    if (o.context) {
        if (!GlContextCurrent()) SDL_GL_MakeCurrent(o.window, static_cast<SDL_GLContext>(o.context));
        DestroyGlContext(o.context);
    }
    if (o.window) SDL_DestroyWindow(o.window);
    // Skipped when the offscreen driver was already running before Ensure, since it was not
    // started here.
    if (o.startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    o = OffscreenContext();
}

}  // namespace eng
