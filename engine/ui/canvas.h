#pragma once
// Canvas: the root of a UI tree that is laid out on the screen and drawn after
// the 3D cameras. CanvasScaler: scales a canvas to a reference resolution.
// CanvasGroup: alpha, interactability and raycast blocking of a subtree.
//
// A root canvas (no enabled canvas above it) drives its RectTransform: its rect
// is the screen in canvas units (screen pixels / scale factor), anchored at the
// screen's centre. Placement in the world:
//   ScreenSpaceOverlay  world units are screen pixels (origin bottom-left), so
//                       a UI element's world position is where it shows.
//   ScreenSpaceCamera   in front of `worldCamera` at `planeDistance`, facing it,
//                       sized to fill its view (without a camera: as overlay).
//                       The camera's screen/world conversions then map UI points.
//   WorldSpace          laid out by its own RectTransform and placed like any
//                       object; drawn in the scene by every camera that sees its
//                       layer (hidden behind nearer objects); no pointer events.
// Nested canvases are part of their parent canvas unless `overrideSorting` is
// set: then they are drawn (and hit) by their own `sortingOrder`.
// Drawing order: camera canvases (by camera depth, then sorting order), then
// overlay canvases by sorting order; a higher order draws on top and is hit first.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace eng {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
    ENG_TYPE(Canvas)
public:
    Canvas();
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;
    bool overrideSorting = false;
    /// Whether its elements are raycast for pointer events.
    bool receivesEvents = true;

    /// No enabled Canvas above it.
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    /// Draws as its own layer: a root canvas or an override-sorting nested one.
    bool IsSortingCanvas() const { return IsRootCanvas() || overrideSorting; }
    /// The sorting order that counts (a nested canvas without override takes its parent's).
    int EffectiveSortingOrder() const;
    /// The camera for screen/world conversions of its elements: worldCamera in
    /// camera mode, null for overlay canvases.
    Camera* EventCamera() const;
    /// Screen pixels per canvas unit (the root's scale factor).
    float ScaleFactor() const;
    /// Pixel size of the surface it is laid out for (the screen, or the camera's target).
    Vec2 TargetSize() const;

    /// Screen pixels (bottom-left origin) to the canvas root's local space and back.
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 local) const;
    /// Matrix from `t`'s local space to screen pixels (z: depth, unused).
    Mat4 LocalToScreen(const Transform* t) const;

    /// Lays a root canvas out for the current screen: scale, rect, placement.
    void UpdateRoot();

    /// Lays out every enabled root canvas of the current World now.
    static void ForceUpdateCanvases();

private:
    friend class UiSystem;
    float scaleFactor_ = 1;
    Vec2 targetSize_{0};
    int registration_ = 0;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Behaviour {
    ENG_TYPE(CanvasScaler)
public:
    void Reflect(Reflector& r) override;
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// ConstantPixelSize: screen pixels per canvas unit.
    float scaleFactor = 1;
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height, between them a logarithmic blend.
    float matchWidthOrHeight = 0;

    /// Screen pixels per canvas unit for a surface of `size` pixels.
    float ComputeScale(Vec2 size) const;
};

class CanvasGroup : public Behaviour {
    ENG_TYPE(CanvasGroup)
public:
    CanvasGroup() { wantsUpdates = false; }
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    /// Multiplies the alpha of every graphic below (0..1).
    float alpha = 1;
    /// False makes every button, toggle, text field... below non-interactable.
    bool interactable = true;
    /// False lets pointer events pass through the graphics below.
    bool blocksRaycasts = true;
    /// Groups above this one do not count.
    bool ignoreParentGroups = false;
};

/// The point of an element's plane (local z = 0) under a screen point, given the
/// element's local-to-screen matrix; false when the plane is seen edge-on or the
/// matrix is degenerate.
bool ScreenToLocalPlane(const Mat4& toScreen, Vec2 screen, Vec2& local);
/// A screen point (pixels, bottom-left origin) in `rect`'s local space, on its
/// plane; false when `rect` is in no canvas or is degenerate.
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, Vec2& local);
/// Whether a screen point lies inside `rect`.
bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen);
/// Where a UI element's local point shows on the screen.
Vec2 LocalPointToScreenPoint(const RectTransform* rect, Vec2 local);

/// The combined canvas groups above `t` (itself included): alpha, interactable,
/// blocksRaycasts.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const Transform* t);

}  // namespace eng
