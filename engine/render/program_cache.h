#pragma once
// Linked GL programs kept on disk between runs (glGetProgramBinary): a start
// that finds its programs there skips the driver's compile and link, which
// took Mesa's software driver 8 to 16 ms for the mesh program alone, before
// the first frame. Off until a folder is set (the app sets one in the data
// folder); drivers without binary formats (WebGL) never use it.
//
// A file that does not load (another driver version, a damaged file) is
// compiled from source again and overwritten; a file that cannot be written
// only costs the next start its compile. Main thread only.

#include <cstdint>
#include <string>

#include "engine/render/gl.h"

namespace eng {

struct ProgramCache {
    /// The folder for program files, made on the first store; "" turns the cache off.
    static void SetFolder(std::string folder);
    static const std::string& Folder();
};

namespace gl {

/// Identifies a program by its sources and the driver that builds it.
uint64_t ProgramKey(const char* vertexSource, const char* fragmentSource);
/// True when programs can be cached: a folder is set and the current context
/// offers a binary format.
bool ProgramCacheUsable();
/// The cached program of `key`, linked, or 0 (none, or it did not load).
GLuint LoadCachedProgram(uint64_t key);
/// Keeps a linked program (linked with GL_PROGRAM_BINARY_RETRIEVABLE_HINT) under `key`.
void StoreCachedProgram(uint64_t key, GLuint program);

}  // namespace gl
}  // namespace eng
