/*
 * Holds the GLSL of the mesh and outline programs and builds each into a struct of program id and
 * uniform locations. The attribute locations written in the shaders must match the Attribute slots
 * that the mesh code binds, since nothing checks them against each other. The uniform names are
 * matched by string in the same way, so renaming one in a shader means changing its lookup below.
 */
#include "engine/render/internal/shaders.h"

#include "engine/core/log.h"
#include "engine/render/internal/vertex_layout.h"

namespace eng::render {
namespace {

// Every mesh draw is instanced: the model and normal matrices come per instance.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec3 aNormal0;
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform vec4 uTexST;   // scale xy, offset zw
uniform float uAngle;  // texture rotation about its centre, radians
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vDepth = (uView * world).z;
    gl_Position = uViewProj * world;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vec2 uv = aUv;
    if (uAngle != 0.0) {
        float c = cos(uAngle), s = sin(uAngle);
        uv = mat2(c, s, -s, c) * (uv - 0.5) + 0.5;
    }
    vUv = uv * uTexST.xy + uTexST.zw;
    vColor = aColor;
}
)";

// Light and gray change only rgb, so alpha stays texture times uColor times vColor; mode 1 takes
// neither branch. Fog expects a view matrix whose z grows away from the camera. With start 10, end
// 30 and depth 15 the factor is (30 - 15) / 20 = 0.75, so three quarters of the surface colour
// remain. The 1e-4 floor avoids a division by zero when start equals end.
const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform int uMode;        // 0 lit, 1 unlit, 2 gray
uniform vec3 uLightDir;   // direction the light travels, unit
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFog;        // start, end, on (1) / off (0)
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * uColor * vColor;
    if (uMode == 0) {
        float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * diffuse;
    } else if (uMode == 2) {
        c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
    }
    if (uFog.z > 0.5) {
        float f = clamp((uFog.y - vDepth) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    fragColor = c;
}
)";

// Pushes each vertex outwards in screen space by a fixed number of pixels, along
// the direction from the mesh centre: continuous across hard edges, so the
// rim of a cube has no cracks at its corners.
const char* kOutlineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uMvp;
uniform vec3 uCentre;
uniform float uWidth;     // pixels
uniform vec2 uViewport;   // pixels
void main() {
    vec4 p = uMvp * vec4(aPosition, 1.0);
    vec3 away = aPosition - uCentre;
    vec4 q = uMvp * vec4(aPosition + normalize(away + vec3(1e-6)) * 0.01, 1.0);
    vec2 dir = q.xy / q.w - p.xy / p.w;
    float len = length(dir);
    dir = len > 1e-8 ? dir / len : vec2(0.0);
    p.xy += dir * uWidth * 2.0 / uViewport * p.w;
    gl_Position = p;
}
)";

const char* kOutlineFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

}  // namespace

bool BuildMeshProgram(MeshProgram& mesh) {
    std::string error;
    mesh.id = gl::BuildProgram(kMeshVertex, kMeshFragment, error);
    // The id stays 0 on failure and the uniform locations are left as they were.
    if (!mesh.id) {
        Log::Error("mesh shader: " + error);
        return false;
    }
    GLuint p = mesh.id;
    // A name the linked program does not use gives -1, which the glUniform calls silently ignore.
    mesh.viewProj = glGetUniformLocation(p, "uViewProj");
    mesh.view = glGetUniformLocation(p, "uView");
    mesh.color = glGetUniformLocation(p, "uColor");
    mesh.texST = glGetUniformLocation(p, "uTexST");
    // The shader turns the texture about (0.5, 0.5) before applying scale and offset: at a quarter
    // turn, uv (1, 0.5) becomes (0.5, 1).
    mesh.angle = glGetUniformLocation(p, "uAngle");
    mesh.mode = glGetUniformLocation(p, "uMode");
    mesh.tex = glGetUniformLocation(p, "uTex");
    mesh.lightDir = glGetUniformLocation(p, "uLightDir");
    mesh.lightColor = glGetUniformLocation(p, "uLightColor");
    mesh.ambient = glGetUniformLocation(p, "uAmbient");
    mesh.fog = glGetUniformLocation(p, "uFog");
    mesh.fogColor = glGetUniformLocation(p, "uFogColor");
    return true;
}

bool BuildOutlineProgram(OutlineProgram& outline) {
    std::string error;
    outline.id = gl::BuildProgram(kOutlineVertex, kOutlineFragment, error);
    if (!outline.id) {
        Log::Error("outline shader: " + error);
        return false;
    }
    GLuint p = outline.id;
    outline.mvp = glGetUniformLocation(p, "uMvp");
    // In the mesh's local space, like aPosition. The shader adds 1e-6 to the difference so that a
    // vertex exactly at the centre does not normalise a zero vector.
    outline.centre = glGetUniformLocation(p, "uCentre");
    // Clip space spans 2 units across the viewport, so 4 pixels on an 800 pixel width are 4 * 2 /
    // 800 = 0.01. The shader multiplies this by w to cancel the perspective divide and keep the
    // rim equally wide at any distance.
    outline.width = glGetUniformLocation(p, "uWidth");
    outline.viewport = glGetUniformLocation(p, "uViewport");
    outline.color = glGetUniformLocation(p, "uColor");
    return true;
}

}  // namespace eng::render
