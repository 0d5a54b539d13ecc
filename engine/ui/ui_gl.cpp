// The GL side of UI drawing (screen canvases in pixels, world canvases through a
// camera): one program, one streamed vertex buffer, one draw
// call per batch with a scissor box for masked batches.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/render/internal/gl.h"
#include "engine/render/internal/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_area.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_system.h"

namespace eng {

namespace {

// Positions arrive in the space that uToClip maps from: screen pixels for screen canvases, the
// root canvas's local units for world ones. The attribute locations 0, 1 and 2 are repeated as
// numbers in Draw.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uToClip;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uToClip * vec4(aPosition, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// Texture times vertex colour. The gray branch replaces the colour with its weighted brightness
// after tinting and leaves alpha alone, so grayed elements keep their shape and fading.
const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uGray;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    if (uGray == 1) {
        float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
        c.rgb = vec3(l);
    }
    fragColor = c;
}
)";

// The layout of one vertex in the buffer, 20 bytes: position at 0, uv at 8, colour at 16. Draw
// passes these offsets as literals, so a change of field order or type has to be made there too.
struct GpuVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

// Clamps to 0..1 and rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }

/// The target pixels (x, y, width, height) covering a clip box (min x, min y,
/// max x, max y in the space `toClip` maps), within the viewport. A box reaching
/// behind the camera keeps the whole viewport: its projection is unbounded.
void ScissorBox(const Vec4& clip, const Mat4& toClip, const int viewport[4], int out[4]) {
    const Vec2 corners[4] = {{clip.x, clip.y}, {clip.x, clip.w}, {clip.z, clip.w}, {clip.z, clip.y}};
    // Starting from the opposite edges makes a box outside the viewport collapse after clamping. A
    // box wholly to the right gets 1 for both x values, hence a width of 0.
    Vec2 mn(1), mx(-1);
    for (const Vec2& c : corners) {
        Vec4 p = toClip * Vec4(c, 0, 1);
        if (p.w <= 1e-6f) {
            mn = Vec2(-1);
            mx = Vec2(1);
            break;
        }
        Vec2 ndc(p.x / p.w, p.y / p.w);
        mn = glm::min(mn, ndc);
        mx = glm::max(mx, ndc);
    }
    mn = glm::clamp(mn, Vec2(-1), Vec2(1));
    mx = glm::clamp(mx, Vec2(-1), Vec2(1));
    const auto vx = static_cast<float>(viewport[0]), vy = static_cast<float>(viewport[1]);
    const auto vw = static_cast<float>(viewport[2]), vh = static_cast<float>(viewport[3]);
    // Rounds outward so that partly covered pixels stay visible. In an 800-pixel viewport starting
    // at 0, -0.5 to 0.5 maps to 200 and 600, a width of 400.
    auto x0 = static_cast<int>(std::floor(vx + (mn.x + 1) * 0.5f * vw));
    auto y0 = static_cast<int>(std::floor(vy + (mn.y + 1) * 0.5f * vh));
    auto x1 = static_cast<int>(std::ceil(vx + (mx.x + 1) * 0.5f * vw));
    auto y1 = static_cast<int>(std::ceil(vy + (mx.y + 1) * 0.5f * vh));
    out[0] = x0;
    out[1] = y0;
    out[2] = std::max(x1 - x0, 0);
    out[3] = std::max(y1 - y0, 0);
}

// The render budget's fill of a batch: the screen rectangle of each quad (two
// triangles, as graphics and glyphs are drawn) or of each lone triangle.
int64_t BatchPixels(const UiDrawData& d, const UiBatch& b, const Mat4& toClip, const int viewport[4]) {
    int64_t pixels = 0;
    const uint32_t end = b.firstIndex + b.indexCount;
    const uint32_t step = b.indexCount % 6 == 0 ? 6 : 3;
    for (uint32_t i = b.firstIndex; i + step <= end; i += step) {
        Vec3 points[6];
        for (uint32_t k = 0; k < step; ++k) points[k] = Vec3(d.vertices[d.indices[i + k]].position, 0);
        pixels += ProjectedRectPixels(points, static_cast<int>(step), toClip, viewport);
    }
    return pixels;
}

}  // namespace

// GL objects together with the device generation they were made in. Their names mean something
// only while that generation is current, and `ok` is set once everything has been built.
struct UiSystem::Gpu {
    uint32_t generation = 0;
    bool ok = false;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    GLint uToClip = -1, uTex = -1, uGray = -1;
    std::vector<GpuVertex> staging;
    bool reported = false;
};

UiSystem::UiSystem() {
    // The renderer lives as long as this system (both belong to the World), so
    // the overlay is never removed.
    if (World* w = World::Current()) RenderSystem::Of(*w).AddOverlay(this, 0);
}

// Deletes the objects only if they belong to the present context. Names from an earlier generation
// could by now refer to other objects.
UiSystem::~UiSystem() {
    if (gpu_ && gpu_->ok && gpu_->generation == RenderDevice::Generation() && RenderDevice::HasContext()) {
        glDeleteProgram(gpu_->program);
        glDeleteBuffers(1, &gpu_->vbo);
        glDeleteBuffers(1, &gpu_->ibo);
        glDeleteVertexArrays(1, &gpu_->vao);
    }
}

int UiSystem::Draw(const UiDrawData& d, const UiPass& pass, const RenderView& target) {
    if (!RenderDevice::HasContext()) return 0;
    if (!gpu_) gpu_ = std::make_unique<Gpu>();
    Gpu& g = *gpu_;
    if (g.generation != RenderDevice::Generation()) {
        g = Gpu();
        g.generation = RenderDevice::Generation();
        std::string error;
        g.program = gl::BuildProgram(kUiVertex, kUiFragment, error);
        if (!g.program) {
            Log::Error("ui: shader build failed: " + error);
            return 0;
        }
        g.uToClip = glGetUniformLocation(g.program, "uToClip");
        g.uTex = glGetUniformLocation(g.program, "uTex");
        g.uGray = glGetUniformLocation(g.program, "uGray");
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(8));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<void*>(16));
        glBindVertexArray(0);
        g.ok = true;
    }
    if (!g.ok) return 0;

    g.staging.resize(d.vertices.size());
    for (size_t i = 0; i < d.vertices.size(); ++i) {
        const UiVertex& v = d.vertices[i];
        g.staging[i] = {v.position.x,    v.position.y,    v.uv.x,          v.uv.y,
                        Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)};
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.staging.size() * sizeof(GpuVertex)), g.staging.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
                 d.indices.data(), GL_STREAM_DRAW);

    glUseProgram(g.program);
    glUniformMatrix4fv(g.uToClip, 1, GL_FALSE, &pass.toClip[0][0]);
    glUniform1i(g.uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    if (pass.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    int calls = 0;
    int gray = -1;
    bool scissor = false;
    bool unblended = false;
    for (const UiBatch& b : d.batches) {
        if (b.clipped) {
            if (!scissor) {
                glEnable(GL_SCISSOR_TEST);
                scissor = true;
            }
            int box[4];
            ScissorBox(b.clip, pass.toClip, target.viewport, box);
            glScissor(box[0], box[1], box[2], box[3]);
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        // Blending an opaque pixel over the target gives that pixel: drawn without,
        // the rasteriser need not read what lies under it.
        if (b.opaque != unblended) {
            if (b.opaque) glDisable(GL_BLEND);
            else glEnable(GL_BLEND);
            unblended = b.opaque;
        }
        int wantGray = b.gray ? 1 : 0;
        if (wantGray != gray) {
            glUniform1i(g.uGray, wantGray);
            gray = wantGray;
        }
        Texture* tex = b.texture ? b.texture : Texture::White();
        // Sprites cover their rectangle once: sampled with wrapping, a sprite's edge
        // texels blend with the opposite edge into a seam (a fade's clear end turns
        // into a dark line).
        tex->wrapMode = WrapMode::Clamp;
        GLuint id = tex->GlTexture();
        if (!id) id = Texture::White()->GlTexture();
        glBindTexture(GL_TEXTURE_2D, id);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
        ++calls;
        if (World* w = World::Current()) {
            if (auto* rs = w->GetSystem<RenderSystem>()) {
                rs->CountDraw(static_cast<int>(b.indexCount / 3), BatchPixels(d, b, pass.toClip, target.viewport));
            }
        }
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    if (unblended) glEnable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    gl::CheckErrors("ui");
    return calls;
}

}  // namespace eng
