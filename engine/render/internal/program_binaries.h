#pragma once
// Internal to engine/render: the program binaries behind ProgramCache, used by
// gl::BuildProgram. Valid while a context is current.

#include <cstdint>

#include "engine/render/internal/gl.h"

namespace eng::gl {

/// Identifies a program by its sources and the driver that builds it.
uint64_t ProgramKey(const char* vertexSource, const char* fragmentSource);
/// True when programs can be cached: a folder is set and the current context
/// offers a binary format.
bool ProgramCacheUsable();
/// The cached program of `key`, linked, or 0 (none, or it did not load).
GLuint LoadCachedProgram(uint64_t key);
/// Keeps a linked program (linked with GL_PROGRAM_BINARY_RETRIEVABLE_HINT) under `key`.
void StoreCachedProgram(uint64_t key, GLuint program);

}  // namespace eng::gl
