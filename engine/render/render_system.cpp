/*
 * Gathers what the world's cameras, renderers, lights, outlines and overlays want drawn and turns
 * it into GL calls. A frame starts in RenderFrame, which checks the GPU objects with Prepare,
 * orders the cameras and runs DrawCamera for each; that fills a shared draw list, sorts it,
 * uploads one instance record per item and hands the list to DrawItems and DrawOutlines. Programs
 * and the instance buffer live in Gpu, tied to one context generation, and are rebuilt when that
 * changes. The list, the view and the statistics are members reused by each pass, so a view must
 * be filled in before renderers are asked for draws, and the instance records only after sorting.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/internal/gl.h"
#include "engine/render/internal/render_device.h"
#include "engine/render/internal/shaders.h"
#include "engine/render/internal/vertex_layout.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/outline.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_area.h"

namespace eng {

// ---- settings ------------------------------------------------------------------

void RenderSettings::ReadSceneSettings(const Json& settings) {
    *this = RenderSettings();
    // The reset above comes before this test, so a scene without settings gets the defaults and
    // not the values of the scene before it.
    if (!settings.is_object()) return;
    // A value of the wrong type throws and ends the reading there: fields already read keep their
    // new values, later ones their defaults. With a good "color" but a text as "start", the fog
    // switch and colour are taken, while both distances and the ambient light stay at their
    // defaults.
    try {
        if (settings.contains("fog") && settings["fog"].is_object()) {
            const Json& f = settings["fog"];
            fog = f.value("enabled", false);
            if (f.contains("color")) fogColor = f["color"].get<Color>();
            fogStartDistance = f.value("start", fogStartDistance);
            fogEndDistance = f.value("end", fogEndDistance);
        }
        if (settings.contains("ambient")) ambientLight = settings["ambient"].get<Color>();
    } catch (const std::exception& e) {
        Log::Error(std::string("scene render settings: ") + e.what());
    }
}

// Needs a current World, because RenderSystem::Current dereferences it.
RenderSettings& RenderSettings::Current() { return RenderSystem::Current().Settings(); }

// ---- view ------------------------------------------------------------------------

bool ViewInfo::SphereVisible(const Vec3& c, float radius) const {
    // ExtractFrustum has scaled the planes to unit normals pointing inwards, so each sum is a
    // signed distance in world units. A centre 3 outside a plane is rejected with radius 2 (-3 <
    // -2) and kept with radius 4. The test errs towards visible: a sphere near a corner can pass
    // all six planes and still be outside.
    for (const Vec4& p : frustum) {
        if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    }
    return true;
}

void DrawList::Add(Mesh* mesh, Material* material, const Mat4& model, const Vec3& centre, int sortingOrder) {
    if (!mesh || !material) return;
    DrawItem& d = items_.emplace_back();
    d.mesh = mesh;
    d.material = material;
    d.model = model;
    // Distance along the viewing direction, not to the eye: an item 10 ahead and 10 to the side
    // has depth 10, not 14.1. Only the transparent sort reads it.
    d.depth = view ? glm::dot(centre - view->position, view->forward) : 0;
    d.queue = material->RenderQueue();
    d.sortingOrder = sortingOrder;
    // Taken after the item was appended, so the first one gets 1. It is the last tie-breaker in
    // both sorts, which makes their result repeatable although std::sort is not stable.
    d.sequence = static_cast<uint32_t>(items_.size());
}

// ---- GPU state -------------------------------------------------------------------

struct RenderSystem::Gpu {
    // The context generation the GL names below belong to; in any other context they mean nothing.
    uint32_t generation = 0;
    bool ok = false;
    render::MeshProgram mesh;
    render::OutlineProgram outline;  // built on the first outline drawn
    // Set before the build is tried, so a failing outline program is not compiled again each
    // frame, only after the context changes.
    bool outlineTried = false;
    GLuint instanceBuffer = 0;
    // In bytes, not in instances.
    size_t instanceCapacity = 0;
    std::vector<render::Instance> instances;
    // The material whose uniforms and blend, cull and depth-write state are in force. Anything
    // that disturbs these must set it to null, or DrawItems skips ApplyMaterial and draws with the
    // wrong state.
    const Material* lastMaterial = nullptr;
    bool fogOn = false;
};

namespace {

// Normals need the inverse transpose to stay perpendicular under uneven scale: a model scaled by
// (2, 1, 1) scales its normals by (0.5, 1, 1).
void FillInstance(render::Instance& inst, const Mat4& model) {
    std::memcpy(inst.model, &model[0][0], sizeof inst.model);
    glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
    std::memcpy(inst.normal, &n[0][0], sizeof inst.normal);
}

// Starts an instanced draw at any record by moving the attribute pointers, so no base-instance
// draw call is needed: for firstInstance 3 they begin three records into the buffer. The mesh and
// then the instance buffer must be bound before the call, since each pointer is recorded in the
// bound vertex array along with the current GL_ARRAY_BUFFER. Divisor 1 moves on once per instance
// instead of once per vertex.
void PointInstanceAttributes(size_t firstInstance) {
    const size_t base = firstInstance * sizeof(render::Instance);
    for (unsigned c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(render::kModel0 + c);
        glVertexAttribPointer(render::kModel0 + c, 4, GL_FLOAT, GL_FALSE, sizeof(render::Instance),
                              reinterpret_cast<void*>(base + c * 16));
        glVertexAttribDivisor(render::kModel0 + c, 1);
    }
    // The normal matrix follows the model's four columns of 16 bytes, hence offset 64; its own
    // columns are three floats, 12 bytes apart.
    for (unsigned c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(render::kNormal0 + c);
        glVertexAttribPointer(render::kNormal0 + c, 3, GL_FLOAT, GL_FALSE, sizeof(render::Instance),
                              reinterpret_cast<void*>(base + 64 + c * 12));
        glVertexAttribDivisor(render::kNormal0 + c, 1);
    }
}

// For draws that take no instance data: the enabled arrays stay recorded with the mesh's vertex
// array after an instanced draw.
void DisableInstanceAttributes() {
    for (unsigned a = render::kModel0; a <= render::kNormal0 + 2; ++a) glDisableVertexAttribArray(a);
}

// Planes of a GL clip matrix, normals pointing inwards.
void ExtractFrustum(const Mat4& m, Vec4 out[6]) {
    // glm stores columns first, so m[c][i] with a fixed i walks along row i.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside the clip volume when -w <= x, y, z <= w. Written with the rows, -w <= x
    // becomes (r3 + r0) . p >= 0 and x <= w becomes (r3 - r0) . p >= 0, which gives left, right,
    // bottom, top, near and far in this order.
    Vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        // Dividing all four components keeps the plane where it is and makes its w a true
        // distance. A plane without a direction is left as it is, which avoids a division by zero.
        float len = glm::length(Vec3(planes[i]));
        out[i] = len > 0 ? planes[i] / len : planes[i];
    }
}

// Builds a white round dot that fades out through alpha alone.
AssetPtr<Texture> MakeSoftDot() {
    const int n = 32;
    auto tex = AssetPtr<Texture>::Make(n, n);
    Bitmap& img = tex->EditImage();
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Pixel centres mapped to -1..1: for n = 32, x = 0 gives -0.96875 and x = 31 gives
            // 0.96875, so the dot is symmetric.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Smoothstep of the distance from the rim: halfway out a is 0.5 and so is the alpha,
            // while the slope is zero at the centre and at the rim, leaving no visible edge. The
            // corners lie beyond radius 1 and clamp to 0.
            img.SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
        }
    }
    tex->wrapMode = WrapMode::Clamp;
    tex->name = "ParticleDot";
    tex->Apply();
    return tex;
}

// Searched from the back, keeping the order: a tree is destroyed last child
// first and a level is built in order, so what goes away is nearly always among
// the last added, and tearing down a level of n renderers stays O(n).
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    auto it = std::find(list.rbegin(), list.rend(), item);
    // base() of a reverse iterator points one past its element, so the step by next is what makes
    // erase hit the item itself. In {a, b, c}, finding b gives a base at c, and next(it).base() is
    // at b. An item that is not in the list changes nothing.
    if (it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace

// ---- system ------------------------------------------------------------------------

RenderSystem::RenderSystem() : gpu_(std::make_unique<Gpu>()) {}

RenderSystem::~RenderSystem() {
    // Names from an earlier context went away with it, and the same numbers may belong to other
    // objects in the new one, so they are deleted only in the generation that made them and while
    // a context is current.
    if (gpu_ && gpu_->generation == RenderDevice::Generation() && RenderDevice::HasContext()) {
        if (gpu_->mesh.id) glDeleteProgram(gpu_->mesh.id);
        if (gpu_->outline.id) glDeleteProgram(gpu_->outline.id);
        if (gpu_->instanceBuffer) glDeleteBuffers(1, &gpu_->instanceBuffer);
    }
}

RenderSystem& RenderSystem::Of(World& world) {
    if (RenderSystem* s = world.GetSystem<RenderSystem>()) return *s;
    RenderSystem* s = world.GetOrCreateSystem<RenderSystem>();
    // A system made after its scene was loaded has missed OnSceneLoaded, so the settings are read
    // here once.
    s->settings_.ReadSceneSettings(world.SceneSettings());
    return *s;
}

void RenderSystem::OnSceneLoaded() {
    if (World* w = World::Current()) settings_.ReadSceneSettings(w->SceneSettings());
}

void RenderSystem::Remove(Camera* c) { RemoveFrom(cameras_, c); }
void RenderSystem::Remove(Renderer* r) { RemoveFrom(renderers_, r); }
void RenderSystem::Remove(Light* l) { RemoveFrom(lights_, l); }
void RenderSystem::Remove(Outline* o) { RemoveFrom(outlines_, o); }

void RenderSystem::AddOverlay(OverlayRenderer* overlay, int order) {
    // Adding an overlay again moves it to its new order instead of having it called twice.
    // Overlays of equal order keep the order in which they were added.
    RemoveOverlay(overlay);
    overlays_.emplace_back(order, overlay);
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

void RenderSystem::RemoveOverlay(OverlayRenderer* overlay) {
    overlays_.erase(
        std::remove_if(overlays_.begin(), overlays_.end(), [&](const auto& e) { return e.second == overlay; }),
        overlays_.end());
}

void RenderSystem::SetScreenTarget(unsigned framebuffer, int width, int height) {
    screenFramebuffer_ = framebuffer;
    // At least one pixel each way, so a window reported as 0 x 0 still gives a valid viewport.
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
    hasScreen_ = true;
}

// Made on first use and then shared by everyone who asks, so a change to it shows on each object
// that uses it. The system holds the reference; the same goes for the two below.
Material* RenderSystem::DefaultMaterial() {
    if (!defaultMaterial_) {
        defaultMaterial_ = Material::Create(ShaderKind::Lit);
        defaultMaterial_->name = "Default";
    }
    return defaultMaterial_.Get();
}

Material* RenderSystem::DefaultParticleMaterial() {
    if (!defaultParticleMaterial_) {
        defaultParticleMaterial_ = Material::Create(ShaderKind::Unlit);
        defaultParticleMaterial_->name = "DefaultParticle";
        defaultParticleMaterial_->blend = BlendMode::Alpha;
        // Without depth writes, overlapping particles blend instead of cutting each other off at
        // the edges of their quads.
        defaultParticleMaterial_->zWrite = false;
        defaultParticleMaterial_->cull = CullMode::Off;
        defaultParticleMaterial_->mainTexture = MakeSoftDot();
    }
    return defaultParticleMaterial_.Get();
}

Material* RenderSystem::DefaultLineMaterial() {
    if (!defaultLineMaterial_) {
        defaultLineMaterial_ = Material::Create(ShaderKind::Unlit);
        defaultLineMaterial_->name = "DefaultLine";
        defaultLineMaterial_->blend = BlendMode::Alpha;
        defaultLineMaterial_->zWrite = false;
        defaultLineMaterial_->cull = CullMode::Off;
    }
    return defaultLineMaterial_.Get();
}

// The first enabled light tagged "Light" wins, wherever it stands in the list; otherwise the first
// enabled one is taken. With an untagged A registered before a tagged B, B is chosen. Null when no
// light is enabled.
Light* RenderSystem::ActiveLight() const {
    Light* first = nullptr;
    for (Light* l : lights_) {
        if (!l->IsActiveAndEnabled()) continue;
        if (l->CompareTag("Light")) return l;
        if (!first) first = l;
    }
    return first;
}

void RenderSystem::UnloadUnused() {
    if (World* w = World::Current()) pool_.FreeReleased(w->GetClock().frameCount);
}

void RenderSystem::EndOfFrame() {
    if (World* w = World::Current()) pool_.Trim(w->GetClock().frameCount);
}

// Makes sure the GPU objects belong to the current context. After a context change the old names
// are dropped without deleting them, and the fresh Gpu starts with capacity 0, so the next draw
// allocates the instance buffer again. A failed mesh program is not retried: the result stays
// false until the generation changes.
bool RenderSystem::Prepare() {
    if (!RenderDevice::HasContext()) return false;
    if (gpu_->generation != RenderDevice::Generation()) {
        *gpu_ = Gpu();
        gpu_->generation = RenderDevice::Generation();
        gpu_->ok = render::BuildMeshProgram(gpu_->mesh);
        glGenBuffers(1, &gpu_->instanceBuffer);
    }
    return gpu_->ok;
}

void RenderSystem::Render() {
    if (!hasScreen_ || !RenderDevice::HasContext()) return;
    RenderFrame();
}

bool RenderSystem::RenderFrame() {
    // A camera or overlay that asks for a frame while one is being drawn gets false, as a nested
    // run would overwrite order_ and stats_ under the loops below.
    if (drawing_ || !hasScreen_ || !Prepare()) return false;
    drawing_ = true;
    stats_ = {};
    order_.clear();
    for (Camera* c : cameras_)
        if (c->IsActiveAndEnabled() && c->NeedsDraw()) order_.push_back(c);
    // Insertion sort: stable, allocation-free, and there are only a few cameras.
    auto before = [](const Camera* a, const Camera* b) {
        // Cameras with a target texture go first whatever their depth, so that the screen cameras
        // can show this frame's picture: a texture camera of depth 5 is drawn before a screen
        // camera of depth 0.
        bool ta = a->targetTexture.Get() != nullptr, tb = b->targetTexture.Get() != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    };
    for (size_t i = 1; i < order_.size(); ++i) {
        for (size_t j = i; j > 0 && before(order_[j], order_[j - 1]); --j) std::swap(order_[j], order_[j - 1]);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
    glViewport(0, 0, screenWidth_, screenHeight_);
    // glClear obeys the scissor box and the write masks, so whatever an earlier draw left in them
    // would keep parts of the screen from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    // Areas that no camera covers stay black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    stats_.pixels += static_cast<int64_t>(screenWidth_) * screenHeight_;

    for (size_t i = 0; i < order_.size(); ++i) {
        DrawCamera(*order_[i]);
        order_[i]->MarkDrawn();
    }

    if (!overlays_.empty()) {
        RenderView screen;
        screen.framebuffer = screenFramebuffer_;
        screen.targetWidth = screenWidth_;
        screen.targetHeight = screenHeight_;
        screen.viewport[2] = screenWidth_;
        screen.viewport[3] = screenHeight_;
        screen.toScreen = true;
        for (size_t i = 0; i < overlays_.size(); ++i) {
            // Bound again for each overlay, since the one before may have drawn into another
            // target.
            glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
            glViewport(0, 0, screenWidth_, screenHeight_);
            overlays_[i].second->AfterCameras(screen);
        }
    }
    glBindVertexArray(0);
    gl::CheckErrors("frame");
    // Published only when the frame is complete, so LastFrameStats never shows a half-counted one.
    // Draws made between frames go into stats_ and are dropped by the reset at the next start.
    lastStats_ = stats_;
    drawing_ = false;
    return true;
}

// Draws the camera at once without asking whether it is enabled or due, and does not mark it as
// drawn. The framebuffer and viewport are put back afterwards, so the caller can go on with its
// own target; other GL state stays as DrawCamera leaves it.
bool RenderSystem::RenderCamera(Camera& camera) {
    if (!RenderDevice::EnsureContext() || !Prepare()) return false;
    if (!camera.targetTexture && !hasScreen_) return false;
    GLint savedFramebuffer = 0, savedViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer);
    glGetIntegerv(GL_VIEWPORT, savedViewport);
    DrawCamera(camera);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFramebuffer));
    glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
    return true;
}

void RenderSystem::DrawCamera(Camera& camera) {
    RenderTexture* rt = camera.targetTexture.Get();
    unsigned fbo = screenFramebuffer_;
    int tw = screenWidth_, th = screenHeight_;
    if (rt) {
        if (!rt->BindForDrawing()) return;
        fbo = rt->GlFramebuffer();
        tw = rt->Width();
        th = rt->Height();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }
    const Vec4 r = camera.rect;
    // Both edges are rounded down and the size is their difference, so neighbouring cameras meet
    // without a gap or an overlap. On a target 101 wide, the left half covers 0 to 50 and the
    // right half starts at 50 and is 51 wide.
    int vx = static_cast<int>(std::floor(std::clamp(r.x, 0.0f, 1.0f) * tw));
    int vy = static_cast<int>(std::floor(std::clamp(r.y, 0.0f, 1.0f) * th));
    int vw = static_cast<int>(std::floor(std::clamp(r.x + r.z, 0.0f, 1.0f) * tw)) - vx;
    int vh = static_cast<int>(std::floor(std::clamp(r.y + r.w, 0.0f, 1.0f) * th)) - vy;
    if (vw <= 0 || vh <= 0) return;
    ++stats_.cameras;
    glViewport(vx, vy, vw, vh);
    // The viewport does not limit glClear, the scissor box does; without it this camera would wipe
    // the areas of the others.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    GLbitfield clear = 0;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
            break;
        }
        // Keeps the colours, so this camera draws on top of what is there without being hidden by
        // its depth.
        case CameraClearFlags::Depth: clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT; break;
        case CameraClearFlags::Nothing: break;
    }
    if (clear) {
        glClear(clear);
        stats_.pixels += static_cast<int64_t>(vw) * vh;
    }

    // The view of this pass.
    ViewInfo& v = viewInfo_;
    Transform* t = camera.GetTransform();
    v.camera = &camera;
    v.position = t->Position();
    v.forward = t->Forward();
    v.right = t->Right();
    v.up = t->Up();
    v.view = camera.WorldToCameraMatrix();
    const Mat4 projection = camera.ProjectionMatrix();
    v.viewProjection = projection * v.view;
    v.pixelWidth = vw;
    v.pixelHeight = vh;
    ExtractFrustum(v.viewProjection, v.frustum);

    drawList_.Clear();
    // Add works out depths from this view, so it has to be filled in before the first
    // CollectDraws.
    drawList_.view = &v;
    const int mask = camera.cullingMask;
    for (size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* rd = renderers_[i];
        if (!rd->IsActiveAndEnabled()) continue;
        // One bit per layer: layer 3 is drawn when the mask contains 8. The & 31 keeps the shift
        // within the 32 bits of the mask.
        if (!(mask & (1 << (rd->GetSceneObject()->Layer() & 31)))) continue;
        rd->CollectDraws(drawList_);
    }
    auto& items = drawList_.Items();
    // Both halves are sorted in full below (ties by submission), so an unstable
    // partition, which needs no scratch memory, is enough.
    auto transparentStart =
        std::partition(items.begin(), items.end(), [](const DrawItem& d) { return d.queue < 2500; });
    // Puts equal material and mesh pairs side by side within a queue, which is what DrawItems
    // needs to merge them: meshes A, B, A of one material become two calls instead of three.
    std::sort(items.begin(), transparentStart, [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        uint64_t ma = a.material->InstanceId(), mb = b.material->InstanceId();
        if (ma != mb) return ma < mb;
        uint64_t ea = a.mesh->InstanceId(), eb = b.mesh->InstanceId();
        if (ea != eb) return ea < eb;
        return a.sequence < b.sequence;
    });
    // Blending depends on order, so the farther item comes first: depth 12 before depth 5. An
    // explicit sortingOrder outranks depth, and material plays no part.
    std::sort(transparentStart, items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });

    // Per-pass state.
    Gpu& g = *gpu_;
    // Filled after sorting: record i must belong to items[i], because DrawItems uses the item's
    // index as its place in the buffer.
    g.instances.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) FillInstance(g.instances[i], items[i].model);
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
    const size_t bytes = std::max<size_t>(g.instances.size(), 1) * sizeof(render::Instance);
    if (bytes > g.instanceCapacity) {
        // At least doubles, so a slowly growing scene rarely reallocates: room for 100 records
        // becomes 200 when 101 are needed, but 300 when 300 are.
        g.instanceCapacity = std::max(bytes, g.instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (!items.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(items.size() * sizeof(render::Instance)),
                        g.instances.data());

    glUseProgram(g.mesh.id);
    glUniformMatrix4fv(g.mesh.viewProj, 1, GL_FALSE, &v.viewProjection[0][0]);
    glUniformMatrix4fv(g.mesh.view, 1, GL_FALSE, &v.view[0][0]);
    glUniform1i(g.mesh.tex, 0);
    // Without a light the colour stays black and only the ambient term is left; the direction is
    // then just a valid unit vector.
    Vec3 lightDir(0, 0, 1), lightColor(0);
    if (Light* l = ActiveLight()) {
        lightDir = glm::normalize(l->GetTransform()->Forward());
        lightColor = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
    }
    glUniform3f(g.mesh.lightDir, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(g.mesh.lightColor, lightColor.x, lightColor.y, lightColor.z);
    const Color amb = settings_.ambientLight;
    glUniform3f(g.mesh.ambient, amb.r, amb.g, amb.b);
    g.fogOn = settings_.fog;
    // Forces the first item to send its material again: the fog settings may have changed since
    // the last pass, and DrawMeshNow writes the same uniforms.
    g.lastMaterial = nullptr;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_STENCIL_TEST);
    // The view maps the world to the screen with +x to the right of a camera
    // looking along +z, a mirror of the usual right-handed view, so triangles
    // that are counter-clockwise seen from outside arrive clockwise.
    glFrontFace(GL_CW);

    DrawItems(items, 0, items.size(), v);
    DrawOutlines(v);

    // The last material may have left blending on and depth writes off; overlays start from a
    // known state.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    if (!overlays_.empty()) {
        RenderView rv;
        rv.camera = &camera;
        rv.framebuffer = fbo;
        rv.targetWidth = tw;
        rv.targetHeight = th;
        rv.viewport[0] = vx;
        rv.viewport[1] = vy;
        rv.viewport[2] = vw;
        rv.viewport[3] = vh;
        rv.view = v.view;
        rv.projection = projection;
        rv.viewProjection = v.viewProjection;
        rv.toScreen = rt == nullptr;
        for (size_t i = 0; i < overlays_.size(); ++i) overlays_[i].second->AfterCamera(rv);
    }
    glDisable(GL_SCISSOR_TEST);
}

namespace {

void ApplyBlendAndCull(const Material& m) {
    switch (m.blend) {
        case BlendMode::Opaque: glDisable(GL_BLEND); break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has factors of its own so that coverage adds up in the target: 0.5 drawn over
            // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds light to the colour and leaves the target's alpha untouched.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    switch (m.cull) {
        case CullMode::Back:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
        case CullMode::Front:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        case CullMode::Off: glDisable(GL_CULL_FACE); break;
    }
    glDepthMask(m.zWrite ? GL_TRUE : GL_FALSE);
}

void ApplyMaterial(const render::MeshProgram& p, const Material& m, bool fogOn, const RenderSettings& s) {
    glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform4f(p.texST, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
    glUniform1f(p.angle, m.Angle());
    glUniform1i(p.mode, static_cast<int>(m.shader));
    glActiveTexture(GL_TEXTURE0);
    GLuint tex = m.mainTexture ? m.mainTexture->GlTexture() : 0;
    // Texture 0 would sample as black, so a material without a usable texture gets the white one.
    if (!tex) tex = Texture::White()->GlTexture();
    glBindTexture(GL_TEXTURE_2D, tex);
    if (fogOn && m.fog) {
        glUniform3f(p.fog, s.fogStartDistance, s.fogEndDistance, 1);
        // Additive light fades to nothing in fog rather than to the fog colour.
        Color fc = m.blend == BlendMode::Additive ? Color(0, 0, 0, 1) : s.fogColor;
        glUniform3f(p.fogColor, fc.r, fc.g, fc.b);
    } else {
        glUniform3f(p.fog, 0, 0, 0);
    }
    ApplyBlendAndCull(m);
}

}  // namespace

// Draws items [begin, end), whose instance records must already be uploaded at the same indices.
// Opaque neighbours with the same mesh and material form one instanced call: (A, m), (A, m), (B,
// m) gives a run of 2 at index 0 and a run of 1 at index 2. Transparent items go one by one in
// their sorted order.
void RenderSystem::DrawItems(std::vector<DrawItem>& items, size_t begin, size_t end, const ViewInfo& view) {
    Gpu& g = *gpu_;
    size_t i = begin;
    while (i < end) {
        const DrawItem& d = items[i];
        size_t run = 1;
        if (d.queue < 2500) {
            while (i + run < end && items[i + run].mesh == d.mesh && items[i + run].material == d.material) ++run;
        }
        // A mesh that cannot be bound skips its whole run, uncounted; i still moves on below.
        if (d.mesh->BindForDrawing()) {
            if (g.lastMaterial != d.material) {
                ApplyMaterial(g.mesh, *d.material, g.fogOn, settings_);
                g.lastMaterial = d.material;
            }
            glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
            PointInstanceAttributes(i);
            const int count = d.mesh->IndexCount();
            glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(run));
            ++stats_.drawCalls;
            stats_.triangles += count / 3 * static_cast<int>(run);
            stats_.objects += static_cast<int>(run);
            const int viewport[4] = {0, 0, view.pixelWidth, view.pixelHeight};
            const Bounds& bounds = d.mesh->GetBounds();
            // Fill is counted per instance, since one call may place the mesh at many spots of
            // different size.
            for (size_t k = i; k < i + run; ++k) {
                stats_.pixels += ProjectedBoundsPixels(bounds, view.viewProjection * items[k].model, viewport);
            }
        }
        i += run;
    }
}

void RenderSystem::DrawOutlines(const ViewInfo& view) {
    if (outlines_.empty()) return;
    Gpu& g = *gpu_;
    struct Target {
        Outline* outline;
        Mesh* mesh;
        Mat4 mvp;
    };
    // Keeps its memory between calls, so a steady number of outlines allocates nothing.
    thread_local std::vector<Target> targets;
    targets.clear();
    const int mask = view.camera ? view.camera->cullingMask : -1;
    for (Outline* o : outlines_) {
        if (!o->IsActiveAndEnabled()) continue;
        SceneObject* so = o->GetSceneObject();
        if (!(mask & (1 << (so->Layer() & 31)))) continue;
        auto* mr = so->GetComponent<MeshRenderer>();
        auto* mf = so->GetComponent<MeshFilter>();
        if (!mr || !mr->IsActiveAndEnabled() || !mf || !mf->SharedMesh()) continue;
        targets.push_back({o, mf->SharedMesh(), view.viewProjection * so->GetTransform()->LocalToWorld()});
    }
    if (targets.empty()) return;
    if (!g.outlineTried) {
        g.outlineTried = true;
        render::BuildOutlineProgram(g.outline);
    }
    if (!g.outline.id) return;  // the compile error was logged once
    glUseProgram(g.outline.id);
    glUniform2f(g.outline.viewport, static_cast<float>(view.pixelWidth), static_cast<float>(view.pixelHeight));
    // Outlines ignore depth, so a selected object behind a wall still shows its rim.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    // First every selected silhouette into the stencil, then every rim outside
    // all of them, so overlapping selections do not paint over each other.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Writes 1 at each pixel a mesh covers, with colour writes off and width 0.
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glUniform1f(g.outline.width, 0);
    for (const Target& t : targets) {
        if (!t.mesh->BindForDrawing()) continue;
        DisableInstanceAttributes();
        Vec3 c = t.mesh->GetBounds().center;
        glUniformMatrix4fv(g.outline.mvp, 1, GL_FALSE, &t.mvp[0][0]);
        glUniform3f(g.outline.centre, c.x, c.y, c.z);
        glDrawElements(GL_TRIANGLES, t.mesh->IndexCount(), GL_UNSIGNED_INT, nullptr);
        const int outlineViewport[4] = {0, 0, view.pixelWidth, view.pixelHeight};
        CountDraw(t.mesh->IndexCount() / 3, ProjectedBoundsPixels(t.mesh->GetBounds(), t.mvp, outlineViewport));
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Only pixels outside the marked silhouettes pass. The stencil is kept as it is, so one rim
    // does not block another.
    glStencilFunc(GL_NOTEQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Target& t : targets) {
        if (!t.mesh->BindForDrawing()) continue;
        DisableInstanceAttributes();
        Vec3 c = t.mesh->GetBounds().center;
        Color col = t.outline->color;
        glUniformMatrix4fv(g.outline.mvp, 1, GL_FALSE, &t.mvp[0][0]);
        glUniform3f(g.outline.centre, c.x, c.y, c.z);
        glUniform1f(g.outline.width, t.outline->width);
        glUniform4f(g.outline.color, col.r, col.g, col.b, col.a);
        glDrawElements(GL_TRIANGLES, t.mesh->IndexCount(), GL_UNSIGNED_INT, nullptr);
        const int outlineViewport[4] = {0, 0, view.pixelWidth, view.pixelHeight};
        CountDraw(t.mesh->IndexCount() / 3, ProjectedBoundsPixels(t.mesh->GetBounds(), t.mvp, outlineViewport));
    }
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(g.mesh.id);
    // Blending, culling and depth writes were changed above, so the next mesh draw must apply its
    // material in full.
    g.lastMaterial = nullptr;
}

// Draws with the target, viewport, depth and stencil state the caller has set. Black light, white
// ambient and no fog leave no scene lighting in the result. It writes over record 0 of the shared
// instance buffer, which is fine for overlays because DrawItems has finished with it by then.
void RenderSystem::DrawMeshNow(Mesh& mesh, Material& material, const Mat4& model, const Mat4& viewProjection) {
    if (!Prepare() || !mesh.BindForDrawing()) return;
    Gpu& g = *gpu_;
    render::Instance inst;
    FillInstance(inst, model);
    glUseProgram(g.mesh.id);
    const Mat4 identity(1);
    glUniformMatrix4fv(g.mesh.viewProj, 1, GL_FALSE, &viewProjection[0][0]);
    glUniformMatrix4fv(g.mesh.view, 1, GL_FALSE, &identity[0][0]);
    glUniform1i(g.mesh.tex, 0);
    glUniform3f(g.mesh.lightDir, 0, 0, 1);
    glUniform3f(g.mesh.lightColor, 0, 0, 0);
    glUniform3f(g.mesh.ambient, 1, 1, 1);
    ApplyMaterial(g.mesh, material, false, settings_);
    g.lastMaterial = nullptr;
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
    // Happens when no camera has filled the buffer in this context yet; room for 64 records spares
    // an early reallocation.
    if (g.instanceCapacity < sizeof inst) {
        g.instanceCapacity = 64 * sizeof inst;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof inst, &inst);
    PointInstanceAttributes(0);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr, 1);
    GLint viewport[4] = {0, 0, 0, 0};
    // No view is passed in, so the size for the fill count is read back from GL.
    glGetIntegerv(GL_VIEWPORT, viewport);
    CountDraw(mesh.IndexCount() / 3, ProjectedBoundsPixels(mesh.GetBounds(), viewProjection * model, viewport));
}

}  // namespace eng
