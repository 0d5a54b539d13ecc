#pragma once
// OpenGL ES 3.0 for the renderer (engine/render only; the platform creates the
// context). Everything here is valid only while a context is current.

#include <GLES3/gl3.h>

#include <string>

namespace eng::gl {

/// Compiles and links a program from GLSL ES 3.00 sources; 0 (with the
/// compiler's message in `error`) on failure.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

/// Logs and clears pending GL errors with `where` as context; true if there were any.
bool CheckErrors(const char* where);

}  // namespace eng::gl
