/*
 * Creates and destroys ES contexts and keeps the record of the current one in three globals.
 * Successful creation and re-activation go through MarkCurrent, destruction through MarkLost. The
 * record follows these functions only: a context switched directly through SDL would leave it out
 * of date.
 */
#include "engine/platform/gl_context.h"

#include <SDL.h>

#include "engine/platform/gl_driver_pin.h"

namespace eng {
namespace {

bool gCurrent = false;
uint32_t gGeneration = 0;
// Starts at 1 because 0 means no context, and is not reset on loss. Create, destroy, create gives
// generations 1, 0, 2, so objects from the first context cannot pass for those of the second.
uint32_t gNextGeneration = 1;

void MarkCurrent() {
    gCurrent = true;
    gGeneration = gNextGeneration++;
}

void MarkLost() {
    gCurrent = false;
    gGeneration = 0;
}

}  // namespace

void SetGlesAttributes(int msaaSamples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaaSamples > 0 ? 1 : 0);
    // With no samples asked for, both multisample values are set to 0, which clears what an
    // earlier call may have left.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples > 0 ? msaaSamples : 0);
}

void* CreateGlContext(SDL_Window* window, std::string& error) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = SDL_GetError();
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        error = SDL_GetError();
        // The context exists but is unusable, so it is deleted here; the error text was taken
        // first because the delete may change it.
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    KeepGlDriversLoaded();
    MarkCurrent();
    return context;
}

void DestroyGlContext(void* context) {
    if (!context) return;
    // The record is cleared whichever context is passed. If another one should go on drawing,
    // follow with MakeGlContextCurrent.
    MarkLost();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

bool MakeGlContextCurrent(SDL_Window* window, void* context) {
    if (!context || SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context)) != 0) return false;
    // Even the same context gets a new generation here.
    MarkCurrent();
    return true;
}

bool GlContextCurrent() { return gCurrent; }
uint32_t GlContextGeneration() { return gCurrent ? gGeneration : 0; }

}  // namespace eng
