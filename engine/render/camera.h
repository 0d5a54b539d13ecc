#pragma once
// Camera: a perspective or orthographic view from its object's placement,
// looking along the object's forward (+z) with +x to the right of the picture
// and +y up. Drawn in order of `depth` (lower first) after the cameras that
// render into textures; only objects whose layer is in `cullingMask` are drawn.
//
// Screen points are pixels of the camera's target (the screen, or its target
// texture) from the bottom-left corner; their z is the distance in front of
// the camera along its forward axis.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace eng {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
    ENG_TYPE(Camera)
public:
    Camera();
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The first enabled camera tagged "MainCamera" in the current World; null if none.
    static Camera* Main();

    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;  // Skybox clears like SolidColor
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int cullingMask = -1;              // bit per layer
    Vec4 rect{0, 0, 1, 1};             // viewport: x, y, width, height as fractions of the target
    Ref<RenderTexture> targetTexture;  // null: the screen
    /// Drawn only when asked (RequestDraw), not every frame: for a picture that
    /// does not move, such as an icon in a texture. A target that is another
    /// texture than the one last drawn, or one made anew after the graphics
    /// context was lost, is drawn again without asking.
    bool drawOnRequest = false;
    /// The next frame draws this camera (when drawOnRequest is set).
    void RequestDraw() { drawRequested_ = true; }
    /// Whether the frame being drawn must draw this camera.
    bool NeedsDraw() const;
    /// Called by the renderer after drawing this camera.
    void MarkDrawn();

    /// Target size in pixels times the viewport fraction.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    /// World to view space (x right, y up, z forward).
    Mat4 WorldToCameraMatrix() const;
    /// View to GL clip space.
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// `screen.z` is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    /// From the near plane through a screen point.
    Ray ScreenPointToRay(const Vec2& screen) const;

    /// Renders this camera once now into its target (a context is made on
    /// demand); false when nothing could be drawn (no graphics context).
    bool Render();

private:
    /// Pixel origin of the viewport in the target.
    Vec2 PixelOrigin() const;
    int TargetWidth() const;
    int TargetHeight() const;

    bool drawRequested_ = true;
    uint64_t drawnTarget_ = 0;  // instance id of the target last drawn
    uint32_t drawnGeneration_ = 0;
};

}  // namespace eng
