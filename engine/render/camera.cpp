/*
 * Derives view and projection matrices from a camera's settings and its object's transform, and
 * converts points between world, viewport and screen. Enabling a camera adds it to its World's
 * RenderSystem, and disabling removes it. World points go through both matrices to viewport
 * fractions, then through the pixel rectangle to screen points; the way back works from the field
 * of view or orthographic size instead of inverting a matrix. For drawing on request, a flag, the
 * last target's id and the context generation decide whether a frame must draw the camera.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/internal/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"

namespace eng {

Camera::Camera() { wantsUpdates = false; }

void Camera::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("orthographic", orthographic);
    r.Field("fieldOfView", fieldOfView);
    r.Field("orthographicSize", orthographicSize);
    r.Field("nearClipPlane", nearClipPlane);
    r.Field("farClipPlane", farClipPlane);
    r.Field("depth", depth);
    r.Field("clearFlags", clearFlags);
    r.Field("backgroundColor", backgroundColor);
    r.Field("cullingMask", cullingMask);
    r.Field("rect", rect);
    r.Field("targetTexture", targetTexture);
}

void Camera::OnEnable() { RenderSystem::Of(*GetSceneObject()->GetWorld()).Add(this); }
void Camera::OnDisable() { RenderSystem::Of(*GetSceneObject()->GetWorld()).Remove(this); }

Camera* Camera::Main() {
    World* w = World::Current();
    if (!w) return nullptr;
    RenderSystem* s = w->GetSystem<RenderSystem>();
    if (!s) return nullptr;
    for (Camera* c : s->Cameras()) {
        if (c->IsActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

int Camera::TargetWidth() const {
    const RenderTexture* t = targetTexture.Get();
    return t ? t->Width() : Screen::Width();
}

int Camera::TargetHeight() const {
    const RenderTexture* t = targetTexture.Get();
    return t ? t->Height() : Screen::Height();
}

// Partial pixels are dropped: a width fraction of 0.5 on a 1281 pixel target gives 640. The
// minimum of 1 keeps Aspect and ScreenToViewportPoint from dividing by zero.
int Camera::PixelWidth() const { return std::max(1, static_cast<int>(std::floor(TargetWidth() * rect.z))); }
int Camera::PixelHeight() const { return std::max(1, static_cast<int>(std::floor(TargetHeight() * rect.w))); }
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }
Vec2 Camera::PixelOrigin() const { return {std::floor(TargetWidth() * rect.x), std::floor(TargetHeight() * rect.y)}; }

Mat4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    // The object's scale is left out, so view distances stay in world units and agree with
    // ViewportToWorldPoint, which also uses position and rotation alone.
    Mat4 placement = glm::translate(Mat4(1), t->Position()) * glm::mat4_cast(t->Rotation());
    return glm::inverse(placement);
}

Mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    // The projection divides by the distance between the planes, so far is kept beyond near: near
    // 0.3 with far 0.1 gives a far plane of 0.301.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n + 1e-3f);
    Mat4 p;
    if (orthographic) {
        const float s = orthographicSize;
        p = glm::ortho(-s * aspect, s * aspect, -s, s, n, f);
    } else {
        p = glm::perspective(std::clamp(fieldOfView, 1e-3f, 179.0f) * kDeg2Rad, aspect, n, f);
    }
    // GL looks along -z; the camera's view space looks along +z.
    return p * glm::scale(Mat4(1), Vec3(1, 1, -1));
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec4 v = WorldToCameraMatrix() * Vec4(world, 1);
    Vec4 clip = ProjectionMatrix() * v;
    // In perspective, clip.w is the distance along forward and reaches 0 in the camera's own
    // plane. Behind the camera it is negative, which mirrors x and y, so callers must check z
    // before using the position.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, v.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& vp) const {
    Vec2 o = PixelOrigin();
    return {o.x + vp.x * PixelWidth(), o.y + vp.y * PixelHeight(), vp.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    Vec2 o = PixelOrigin();
    return {(s.x - o.x) / PixelWidth(), (s.y - o.y) / PixelHeight(), s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
    const float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, z = vp.z;
    Vec3 view;
    if (orthographic) {
        view = {nx * orthographicSize * Aspect(), ny * orthographicSize, z};
    } else {
        // Half the view height at distance 1, with the same clamp as ProjectionMatrix so both
        // directions agree. At 90 degrees and aspect 2, viewport (1, 0.5, 10) becomes view (20, 0,
        // 10).
        const float h = std::tan(std::clamp(fieldOfView, 1e-3f, 179.0f) * kDeg2Rad * 0.5f);
        view = {nx * h * Aspect() * z, ny * h * z, z};
    }
    const Transform* t = GetTransform();
    return t->Position() + t->Rotation() * view;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    Ray ray;
    ray.origin = ScreenToWorldPoint(Vec3(screen, nearClipPlane));
    if (orthographic) {
        ray.direction = GetTransform()->Forward();
    } else {
        // A second point one unit deeper lies on the same line through the camera, so the
        // difference gives the direction even when the near plane is 0.
        Vec3 far = ScreenToWorldPoint(Vec3(screen, nearClipPlane + 1));
        ray.direction = glm::normalize(far - ray.origin);
    }
    return ray;
}

bool Camera::NeedsDraw() const {
    if (!drawOnRequest || drawRequested_) return true;
    const RenderTexture* target = targetTexture.Get();
    // Id 0 means the screen, so switching between screen and texture also counts as a new target.
    return (target ? target->InstanceId() : 0) != drawnTarget_ || drawnGeneration_ != RenderDevice::Generation();
}

void Camera::MarkDrawn() {
    drawRequested_ = false;
    const RenderTexture* target = targetTexture.Get();
    drawnTarget_ = target ? target->InstanceId() : 0;
    drawnGeneration_ = RenderDevice::Generation();
}

bool Camera::Render() {
    World* w = GetSceneObject()->GetWorld();
    if (!w) return false;
    return RenderSystem::Of(*w).RenderCamera(*this);
}

ENG_REGISTER_COMPONENT(Camera)

}  // namespace eng
