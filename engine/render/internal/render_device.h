#pragma once
// The graphics context as the renderer sees it. The platform makes a GL ES 3
// context current (a window's, or an offscreen one, engine/platform/gl_context.h);
// the renderer only draws while one is current. GPU objects remember the context
// generation they were made under (GpuName) and are remade lazily after a change.
// Internal to the drawing code: the renderer and the UI's drawing.
//
// Without any context (headless runs) every render component keeps working as
// logic; only drawing is skipped.

#include <cstdint>

namespace eng {

struct RenderDevice {
    /// A context is current on this thread.
    static bool HasContext();
    /// Changes each time a new context becomes current; 0 while there is none.
    static uint32_t Generation();

    /// Makes a context current when there is none, with the platform's
    /// offscreen context (tests, screenshots, camera snapshots). True when a
    /// context is current afterwards. Tried once per process: a machine without
    /// the offscreen driver stays headless.
    static bool EnsureContext();
};

}  // namespace eng
