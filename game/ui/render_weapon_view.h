#pragma once
// RenderWeaponView: shows a live 3D preview in a raw image. Added at run time to
// the image's scene object, it takes a render texture of twice the image's size
// from the engine's temporary pool, points a camera at it and puts it in the
// image. When the view goes (with its image or its window) it gives its rig
// slot back to RenderTexManager, destroys `render` (the rig and the object
// shown in it) and returns the texture to the pool.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"

namespace eng {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace eng

namespace game {

class RenderWeaponView : public eng::Behaviour {
    ENG_TYPE(RenderWeaponView)
public:
    /// Depth bits of a preview's texture.
    static constexpr int kDepthBits = 16;

    /// The rig (or other camera holder) shown; destroyed with the view.
    eng::Ref<eng::SceneObject> render;
    /// The rig's slot number; 0 when set up without one.
    int pos = 0;

    /// The first camera in `render`'s subtree renders into a new texture shown
    /// by `image`, at orthographic size `cameraSize`.
    void InitRenderWeapon(eng::SceneObject* render, eng::RawImage* image, float cameraSize, int pos);
    /// The same with `camera`, whose size is left as it is.
    void InitRenderWeapon(eng::SceneObject* render, eng::RawImage* image, eng::Camera* camera, int pos);
    /// The same with the first camera in `render`'s subtree, size unchanged, no slot.
    void InitRenderWeapon(eng::SceneObject* render, eng::RawImage* image);

    /// For a picture that does not move (a skin icon): the camera draws it once
    /// and then only after Redraw, not every frame.
    void DrawOnlyOnChange();
    /// The picture has changed: the next frame draws it (every frame draws it
    /// unless DrawOnlyOnChange was called).
    void Redraw();

    /// The texture the preview renders into (owned by the pool; null before Init).
    eng::RenderTexture* Texture() const { return texture_.Get(); }
    /// Width and height of the texture for an image rectangle of `size` UI units:
    /// twice the whole units of each side, each side kept within 1 ... 4096 units.
    static eng::Vec2 TextureSizeFor(eng::Vec2 size);

    void OnDestroy() override;

private:
    void Setup(eng::SceneObject* render, eng::RawImage* image, eng::Camera* camera);
    void ReleaseTexture();
    eng::Ref<eng::RenderTexture> texture_;
    eng::Ref<eng::Camera> camera_;
};

}  // namespace game
