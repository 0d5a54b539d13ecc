#pragma once
// Internal to engine/render: the renderer's GL programs and their uniforms,
// made once per graphics context.

#include "engine/render/internal/gl.h"

namespace eng::render {

struct MeshProgram {
    GLuint id = 0;
    GLint viewProj = -1, view = -1, color = -1, texST = -1, angle = -1, mode = -1, tex = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1, fog = -1, fogColor = -1;
};

struct OutlineProgram {
    GLuint id = 0;
    GLint mvp = -1, centre = -1, width = -1, viewport = -1, color = -1;
};

/// Build one program each; false (logged) on a compile error. The outline
/// program is built on the first outline drawn: most scenes have none, and each
/// program costs the driver's compiler milliseconds at start-up.
bool BuildMeshProgram(MeshProgram& mesh);
bool BuildOutlineProgram(OutlineProgram& outline);

}  // namespace eng::render
