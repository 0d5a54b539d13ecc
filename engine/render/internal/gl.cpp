/*
 * Builds GL programs from shader source and moves pending GL errors into the log. BuildProgram
 * tries the binary cache first, compiles and links only on a miss, then stores the result for next
 * time. A failed stage yields 0, with the driver's message in the caller's string and the objects
 * made so far deleted.
 */
#include "engine/render/internal/gl.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/render/internal/program_binaries.h"

namespace eng::gl {
namespace {

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        GLsizei n = 0;
        glGetShaderInfoLog(s, sizeof log, &n, log);
        // The reported length excludes the terminating zero, so it is the exact length of the
        // string.
        error.assign(log, static_cast<size_t>(n));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const bool cache = ProgramCacheUsable();
    const uint64_t key = cache ? ProgramKey(vertexSource, fragmentSource) : 0;
    if (cache) {
        if (GLuint cached = LoadCachedProgram(key)) return cached;
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Must come before the link, because the hint takes effect at link time.
    if (cache) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them once the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        GLsizei n = 0;
        glGetProgramInfoLog(p, sizeof log, &n, log);
        error.assign(log, static_cast<size_t>(n));
        glDeleteProgram(p);
        return 0;
    }
    if (cache) StoreCachedProgram(key, p);
    return p;
}

bool CheckErrors(const char* where) {
    bool any = false;
    // GL can hold several error flags and returns one per call, so this reads until none is left.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        char text[64];
        std::snprintf(text, sizeof text, "GL error 0x%04x in ", static_cast<unsigned>(e));
        Log::Error(std::string(text) + where);
        any = true;
    }
    return any;
}

}  // namespace eng::gl
