#pragma once
// GpuName: a GL object name tied to the context generation it was made under.
// GPU objects are remade lazily when the context changed, so a World's meshes
// and textures survive from a window's context to the offscreen one that
// writes the final screenshot.

#include <cstdint>

#include "engine/platform/gl_context.h"

namespace eng {

struct GpuName {
    unsigned id = 0;
    uint32_t generation = 0;
    /// Usable in the current context.
    bool Live() const { return id != 0 && generation == GlContextGeneration() && GlContextCurrent(); }
};

}  // namespace eng
