/*
 * Connects a camera to a raw image through a temporary render texture and undoes the connection
 * when the view goes. The InitRenderWeapon overloads differ in where the camera comes from,
 * whether its size is set and whether a slot is recorded; each leaves the rest to Setup. Setup
 * stores the texture and the camera. DrawOnlyOnChange, Redraw and ReleaseTexture work on these, so
 * before an Init they do nothing.
 */
#include "game/ui/render_weapon_view.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/render_tex_manager.h"

namespace game {

namespace {
eng::Camera* FirstCamera(eng::SceneObject* holder) {
    return holder ? holder->GetComponentInChildren<eng::Camera>(true) : nullptr;
}
}  // namespace

namespace {
// Whole UI units of one side, at least 1 and at most half the largest target, so
// that a collapsed, huge or broken (NaN) rectangle never makes an invalid texture.
int WholeUnits(float side) {
    constexpr float kMaxSide = 4096;
    // Written as a negation because a comparison with NaN is false: NaN, zero and negative sides
    // all end here. `side < 1` would let NaN through to the cast.
    if (!(side >= 1)) return 1;
    return static_cast<int>(std::min(side, kMaxSide));
}
}  // namespace

// The fraction is dropped before doubling, so both sides come out even: 150.7 x 0.4 units give 300
// x 2 pixels, and 5000 units give 8192.
eng::Vec2 RenderWeaponView::TextureSizeFor(eng::Vec2 size) {
    // Doubled for a sharp picture.
    const int w = WholeUnits(size.x) * 2;
    const int h = WholeUnits(size.y) * 2;
    return eng::Vec2(static_cast<float>(w), static_cast<float>(h));
}

void RenderWeaponView::InitRenderWeapon(eng::SceneObject* holder, eng::RawImage* image, float cameraSize, int slot) {
    eng::Camera* camera = FirstCamera(holder);
    if (camera) camera->orthographicSize = cameraSize;
    Setup(holder, image, camera);
    pos = slot;
}

void RenderWeaponView::InitRenderWeapon(eng::SceneObject* holder, eng::RawImage* image, eng::Camera* camera, int slot) {
    Setup(holder, image, camera);
    pos = slot;
}

void RenderWeaponView::InitRenderWeapon(eng::SceneObject* holder, eng::RawImage* image) {
    Setup(holder, image, FirstCamera(holder));
}

void RenderWeaponView::Setup(eng::SceneObject* holder, eng::RawImage* image, eng::Camera* camera) {
    render = holder;
    // Must run before `texture_` and `camera_` are overwritten below: it needs the old pair to
    // detach the former camera and return the former texture.
    ReleaseTexture();
    // Stays zero without an image or its rectangle; the camera then still gets a target, of 2 x 2
    // pixels.
    eng::Vec2 size(0);
    if (auto* rect = image ? eng::GetRect(image) : nullptr) size = rect->SizeDelta();
    const eng::Vec2 px = TextureSizeFor(size);
    eng::RenderTexture* target =
        eng::RenderTexture::GetTemporary(static_cast<int>(px.x), static_cast<int>(px.y), kDepthBits);
    texture_ = target;
    camera_ = camera;
    if (camera) {
        camera->targetTexture = target;
        camera->RequestDraw();
    } else eng::Log::Error("RenderWeaponView: no camera to show in " + Name());
    if (image) image->SetTexture(static_cast<eng::Texture*>(target));
    else eng::Log::Error("RenderWeaponView: no raw image on " + Name());
}

void RenderWeaponView::DrawOnlyOnChange() {
    if (eng::Camera* camera = camera_.Get()) {
        camera->drawOnRequest = true;
        camera->RequestDraw();
    }
}

void RenderWeaponView::Redraw() {
    if (eng::Camera* camera = camera_.Get()) camera->RequestDraw();
}

void RenderWeaponView::ReleaseTexture() {
    eng::RenderTexture* target = texture_.Get();
    if (!target) return;
    // A camera that outlives the view (one not under `render`) must not keep
    // drawing into a target the pool hands out again.
    if (eng::Camera* camera = camera_.Get(); camera && camera->targetTexture.Get() == target) {
        camera->targetTexture.Reset();
    }
    eng::RenderTexture::ReleaseTemporary(target);
    texture_.Reset();
}

void RenderWeaponView::OnDestroy() {
    RenderTexManager::AddNullPos(pos);
    // Destruction is deferred, so the rig's camera can still exist when ReleaseTexture detaches it
    // from the texture.
    if (eng::SceneObject* holder = render.Get()) eng::Destroy(holder);
    ReleaseTexture();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::RenderWeaponView)
