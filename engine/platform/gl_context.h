#pragma once
// OpenGL ES 3.0 contexts through SDL, for the window and for offscreen
// rendering. A context made here is reported to the renderer (RenderDevice).

#include <string>

struct SDL_Window;

namespace eng {

/// Sets SDL's GL attributes for an ES 3.0 context with depth 24, stencil 8 and
/// `msaaSamples` (0: none). Call before creating the window.
void SetGlesAttributes(int msaaSamples);
/// Creates a context for `window`, makes it current and tells the renderer;
/// null (with SDL's message in `error`) on failure.
void* CreateGlContext(SDL_Window* window, std::string& error);
/// Tells the renderer and destroys the context.
void DestroyGlContext(void* context);

}  // namespace eng
