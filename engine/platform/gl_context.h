#pragma once
// OpenGL ES 3.0 contexts through SDL, for the window and for offscreen
// rendering, and the record of which one is current. The renderer reads that
// record (RenderDevice) to know whether it may draw and whether its GPU objects
// were made under the context that is current now.

#include <cstdint>
#include <string>

struct SDL_Window;

namespace eng {

/// Sets SDL's GL attributes for an ES 3.0 context with depth 24, stencil 8 and
/// `msaaSamples` (0: none). Call before creating the window.
void SetGlesAttributes(int msaaSamples);
/// Creates a context for `window` and makes it current; null (with SDL's
/// message in `error`) on failure.
void* CreateGlContext(SDL_Window* window, std::string& error);
/// Destroys the context; no context is current afterwards.
void DestroyGlContext(void* context);
/// Makes an existing context current again (after another one was destroyed).
bool MakeGlContextCurrent(SDL_Window* window, void* context);

/// A context made here is current on this thread.
bool GlContextCurrent();
/// Changes each time a context becomes current; 0 while there is none.
uint32_t GlContextGeneration();

}  // namespace eng
