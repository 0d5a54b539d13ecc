/*
 * Fits root canvases to the screen, a camera's render texture or their own world-space rect, and
 * converts points between pixels and rects. UpdateRoot stores a scale and a target size on the
 * root, and nested canvases read both from there, so conversions are as current as the root's last
 * update. A CanvasScaler on the same object supplies the scale. Canvas groups are separate: their
 * combined state is gathered by walking up the parents.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace eng {

ENG_REGISTER_COMPONENT(Canvas)
ENG_REGISTER_COMPONENT(CanvasScaler)
ENG_REGISTER_COMPONENT(CanvasGroup)

Canvas::Canvas() { wantsUpdates = false; }

// The scale and target size are left out because UpdateRoot derives them.
void Canvas::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("renderMode", renderMode);
    r.Field("worldCamera", worldCamera);
    r.Field("planeDistance", planeDistance);
    r.Field("sortingOrder", sortingOrder);
    r.Field("overrideSorting", overrideSorting);
    r.Field("receivesEvents", receivesEvents);
}

void Canvas::OnEnable() {
    UiSystem::Current().Add(this);
    // Done at once, so a root canvas has a usable scale and size without waiting for the next
    // canvas pass.
    UpdateRoot();
}

void Canvas::OnDisable() {
    // The system may be absent here, in which case there is nothing to leave.
    if (UiSystem* ui = UiSystem::Find()) ui->Remove(this);
}

bool Canvas::IsRootCanvas() const {
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent()) {
        if (CanvasOn(t->GetSceneObject())) return false;
    }
    return true;
}

// Keeps overwriting the result on the way up, so the topmost canvas wins, or this one if no parent
// has any.
Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent()) {
        if (Canvas* c = CanvasOn(t->GetSceneObject())) root = c;
    }
    return root;
}

// A nested canvas takes the order of the nearest canvas above that overrides sorting or is the
// root. Under a root of order 5, a nested order of 9 without override counts as 5.
int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting || IsRootCanvas()) return sortingOrder;
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent()) {
        Canvas* c = CanvasOn(t->GetSceneObject());
        if (c && (c->overrideSorting || c->IsRootCanvas())) return c->sortingOrder;
    }
    return sortingOrder;
}

// Null for an overlay root, and also when the root's camera is missing or inactive; UpdateRoot
// then lays a screen-space canvas out as an overlay.
Camera* Canvas::EventCamera() const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    Camera* cam = root->worldCamera.Get();
    return cam && cam->IsActiveAndEnabled() ? cam : nullptr;
}

float Canvas::ScaleFactor() const { return const_cast<Canvas*>(this)->RootCanvas()->scaleFactor_; }

Vec2 Canvas::TargetSize() const { return const_cast<Canvas*>(this)->RootCanvas()->targetSize_; }

// Canvas coordinates have their origin at the centre. On a 1920 x 1080 target at scale 2, pixel
// (1160, 540) becomes (100, 0). A scale that is not positive counts as 1 to avoid dividing by
// zero.
Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    float s = root->scaleFactor_ > 0 ? root->scaleFactor_ : 1;
    return (screen - root->targetSize_ * 0.5f) / s;
}

Vec2 Canvas::CanvasToScreen(Vec2 local) const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    return local * root->scaleFactor_ + root->targetSize_ * 0.5f;
}

// Read from right to left: the local point goes to world space, into the root canvas, and then to
// pixels by scale and centre offset. The camera plays no part, so the result is in target pixels
// in every render mode.
Mat4 Canvas::LocalToScreen(const Transform* t) const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    Mat4 toScreen = glm::translate(Mat4(1), Vec3(root->targetSize_ * 0.5f, 0)) *
                    glm::scale(Mat4(1), Vec3(root->scaleFactor_, root->scaleFactor_, 1));
    return toScreen * root->GetTransform()->WorldToLocal() * t->LocalToWorld();
}

namespace {

// The tolerance is absolute near zero and grows with the values: about 0.02 when both are near
// 1000.
bool Near(float a, float b) { return std::abs(a - b) <= 1e-5f * (1 + std::abs(a) + std::abs(b)); }
bool Near(const Vec3& a, const Vec3& b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }

// Writes just the parts that differ noticeably, so a canvas already in place is left alone.
void Place(Transform* t, const Vec3& position, const Quat& rotation, float scale) {
    if (!Near(t->Position(), position)) t->SetPosition(position);
    Quat r = t->Rotation();
    // The absolute value treats q and -q as the same rotation.
    if (std::abs(glm::dot(r, rotation)) < 1 - 1e-6f) t->SetRotation(rotation);
    Vec3 ps = t->Parent() ? t->Parent()->LossyScale() : Vec3(1);
    // Divides out the parent's scale to reach the wanted world scale: 2 under a parent of 4 gives
    // 0.5. An axis with zero parent scale takes the value undivided.
    Vec3 local(ps.x != 0 ? scale / ps.x : scale, ps.y != 0 ? scale / ps.y : scale, ps.z != 0 ? scale / ps.z : scale);
    if (!Near(t->LocalScale(), local)) t->SetLocalScale(local);
}

}  // namespace

// Does nothing for nested canvases, whose own scale and size fields therefore stay unused.
void Canvas::UpdateRoot() {
    if (!IsRootCanvas()) return;
    auto* rt = GetRect(this);
    if (!rt) return;
    if (renderMode == RenderMode::WorldSpace) {
        rt->SetDrivenSize(Vec2(0));
        scaleFactor_ = 1;
        // In world space the rect decides the target size, the reverse of the screen-space modes,
        // and one canvas unit counts as one pixel.
        targetSize_ = rt->Size();
        return;
    }
    Camera* cam = EventCamera();
    Vec2 size(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    if (cam && cam->targetTexture)
        size = Vec2(static_cast<float>(cam->PixelWidth()), static_cast<float>(cam->PixelHeight()));
    // At least one pixel each way keeps the divisions and the scaler's logarithms finite, for
    // example with a minimised window.
    if (size.x < 1) size.x = 1;
    if (size.y < 1) size.y = 1;
    float scale = 1;
    if (auto* scaler = GetSceneObject()->GetComponent<CanvasScaler>(); scaler && scaler->IsEnabled()) {
        scale = scaler->ComputeScale(size);
    }
    // The negated comparison also catches NaN, and the second test infinity.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    scaleFactor_ = scale;
    targetSize_ = size;
    // At scale 2, a 1920 x 1080 target gives a rect of 960 x 540 canvas units.
    rt->SetDrivenSize(size / scale);
    if (cam) {
        Transform* ct = cam->GetTransform();
        // The height the camera sees at the canvas plane; with perspective it grows with the
        // distance.
        float worldHeight = cam->orthographic ? 2 * cam->orthographicSize
                                              : 2 * planeDistance * std::tan(cam->fieldOfView * 0.5f * kDeg2Rad);
        // World units per canvas unit. An orthographic size of 5 on 1000 pixels at scale 2 gives
        // 10 / 1000 * 2 = 0.02, so the 500 units of rect height span the full 10.
        float unit = worldHeight / size.y * scale;
        Place(rt, ct->Position() + ct->Rotation() * Vec3(0, 0, planeDistance), ct->Rotation(), unit);
    } else {
        // Without a camera one world unit is one pixel, and centring at half the size makes a rect
        // with a central pivot cover the target from (0, 0).
        Place(rt, Vec3(size * 0.5f, 0), QuatIdentity(), scale);
    }
}

void Canvas::ForceUpdateCanvases() {
    if (World::Current()) UiSystem::Current().UpdateCanvases();
}

// ---- screen <-> rect ------------------------------------------------------------

namespace {
// Starts at the transform itself, so a canvas's own rect resolves to that canvas.
Canvas* CanvasOf(const Transform* t) {
    for (; t; t = t->Parent()) {
        if (Canvas* c = CanvasOn(t->GetSceneObject())) return c;
    }
    return nullptr;
}
}  // namespace

// Takes the pixel at two depths back into local space and cuts the line between them with the
// plane z = 0. With z of -1 and 3 the hit lies a quarter of the way along.
bool ScreenToLocalPlane(const Mat4& toScreen, Vec2 screen, Vec2& local) {
    Mat4 inv = glm::inverse(toScreen);
    Vec4 a = inv * Vec4(screen, 0, 1);
    Vec4 b = inv * Vec4(screen, 1, 1);
    Vec3 p0 = Vec3(a) / a.w, p1 = Vec3(b) / b.w;
    float dz = p1.z - p0.z;
    // A line parallel to the plane has no single crossing, so its first point is used.
    Vec3 p = std::abs(dz) > 1e-9f ? p0 + (p1 - p0) * (-p0.z / dz) : p0;
    // A matrix that cannot be inverted, as from a zero scale, can give infinities or NaN; local is
    // then left unchanged.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    local = Vec2(p.x, p.y);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, Vec2& local) {
    Canvas* canvas = rect ? CanvasOf(rect) : nullptr;
    return canvas && ScreenToLocalPlane(canvas->LocalToScreen(rect), screen, local);
}

bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen) {
    Vec2 local;
    // The order matters: local is set only when the conversion succeeds.
    return ScreenPointToLocalPointInRectangle(rect, screen, local) && rect->Rect().Contains(local);
}

Vec2 LocalPointToScreenPoint(const RectTransform* rect, Vec2 local) {
    Canvas* canvas = rect ? CanvasOf(rect) : nullptr;
    // With no rect or no canvas above it, the point comes back unconverted.
    if (!canvas) return local;
    Vec4 p = canvas->LocalToScreen(rect) * Vec4(local, 0, 1);
    return Vec2(p.x, p.y);
}

// ---- CanvasScaler -------------------------------------------------------------

void CanvasScaler::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("uiScaleMode", uiScaleMode);
    r.Field("scaleFactor", scaleFactor);
    r.Field("referenceResolution", referenceResolution);
    r.Field("screenMatchMode", screenMatchMode);
    r.Field("matchWidthOrHeight", matchWidthOrHeight);
}

float CanvasScaler::ComputeScale(Vec2 size) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // Without a usable reference size there is no ratio to form, so the scale is neutral.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float sx = size.x / referenceResolution.x;
    float sy = size.y / referenceResolution.y;
    switch (screenMatchMode) {
        // For a reference of 960 x 1080 on 1920 x 1080 the ratios are 2 and 1. Expand takes 1, so
        // the canvas is never smaller than the reference; Shrink takes 2, so it is never larger.
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // A logarithmic blend, so that half way between a doubled and a halved
            // screen axis gives a scale of 1.
            float m = Clamp01(matchWidthOrHeight);
            // A match of 0 follows the width alone and 1 the height. Ratios of 4 and 1 at one half
            // have logarithms 2 and 0, which average to 1 and give a scale of 2.
            float logW = std::log2(sx), logH = std::log2(sy);
            return std::exp2(logW + (logH - logW) * m);
        }
    }
}

// ---- CanvasGroup -------------------------------------------------------------

void CanvasGroup::OnEnable() { UiSystem::Current().Register(this); }

void CanvasGroup::OnDisable() {
    if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}

void CanvasGroup::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("alpha", alpha);
    r.Field("interactable", interactable);
    r.Field("blocksRaycasts", blocksRaycasts);
    r.Field("ignoreParentGroups", ignoreParentGroups);
}

// Includes a group on the transform itself. Alphas multiply, so two groups at 0.5 give 0.25, and a
// single false switches a flag off for everything below.
GroupState GroupStateOf(const Transform* t) {
    GroupState s;
    for (; t; t = t->Parent()) {
        CanvasGroup* g = CanvasGroupOn(t->GetSceneObject());
        if (!g) continue;
        s.alpha *= Clamp01(g->alpha);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        // Tested after the group's own values are applied, so it cuts off the groups above but not
        // itself.
        if (g->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace eng
