#pragma once
// RenderSystem: the World's renderer, drawn in the frame's Render phase.
//
// Each frame (while a graphics context is current and the platform has set a
// screen target):
//   1. cameras with a target texture, by depth;
//   2. the other cameras by depth, into the screen target;
//      for each camera: clear, opaque draws sorted by queue, material and mesh
//      (consecutive draws of one mesh and material are one instanced draw call),
//      transparent draws back to front, selection outlines, then every
//      overlay's AfterCamera;
//   3. every overlay's AfterCameras on the screen target (the UI canvases).
// Without a context (headless) nothing is drawn; every component still works.
//
// Extension point for the UI (and any other screen-space drawing): derive from
// OverlayRenderer and AddOverlay it; the renderer calls it with the camera's
// target bound and its viewport set. Overlays draw with their own GL calls or
// with DrawMeshNow, and report their draw calls with CountDraw.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_texture.h"

namespace eng {

class Camera;
class Light;
class Renderer;
class Outline;
class Material;
class Mesh;

/// Scene-wide render settings: linear fog and ambient light. Read from the
/// scene asset's "settings" when a scene loads ({"fog": {"enabled": true,
/// "color": [r, g, b], "start": 10, "end": 80}, "ambient": [r, g, b]}) and
/// changeable at run time.
struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color ambientLight{0.4f, 0.4f, 0.4f, 1};

    void ReadSceneSettings(const Json& settings);
    /// The current World's settings.
    static RenderSettings& Current();
};

/// What a frame drew: its render budget. `pixels` is the fill the frame asks
/// for: each drawn object's screen rectangle within its viewport (a mesh's
/// projected bounds, a UI quad) plus every clear, in offscreen targets too.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int objects = 0;  // draws submitted (an instanced call draws several)
    int64_t pixels = 0;
};

/// The target and matrices of a pass, handed to overlays.
struct RenderView {
    Camera* camera = nullptr;  // null in AfterCameras
    unsigned framebuffer = 0;
    int targetWidth = 0, targetHeight = 0;
    int viewport[4] = {0, 0, 0, 0};  // x, y, width, height in target pixels
    Mat4 view{1}, projection{1}, viewProjection{1};
    bool toScreen = false;  // the frame's final target
};

class OverlayRenderer {
public:
    virtual ~OverlayRenderer() = default;
    /// After a camera drew its scene (its target bound, its viewport set).
    virtual void AfterCamera(const RenderView& view) {}
    /// After every camera, on the screen target with the full viewport.
    virtual void AfterCameras(const RenderView& screen) {}
};

class RenderSystem : public WorldSystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    /// The World's renderer, made on first use.
    static RenderSystem& Of(World& world);
    static RenderSystem& Current() { return Of(*World::Current()); }

    int Order() const override { return 1000; }
    void Render() override;
    void EndOfFrame() override;
    /// Frees the released temporary render textures at once.
    void UnloadUnused() override;
    void OnSceneLoaded() override;

    RenderSettings& Settings() { return settings_; }

    /// Where cameras without a target texture draw: a framebuffer (0: the
    /// window's) of width x height pixels. Set by the platform each frame.
    void SetScreenTarget(unsigned framebuffer, int width, int height);
    void ClearScreenTarget() { hasScreen_ = false; }
    bool HasScreenTarget() const { return hasScreen_; }

    /// Draws the whole frame now (what Render does each frame); false without
    /// a context or a screen target.
    bool RenderFrame();
    /// Renders one camera now into its target (texture or screen target).
    bool RenderCamera(Camera& camera);

    void AddOverlay(OverlayRenderer* overlay, int order = 0);
    void RemoveOverlay(OverlayRenderer* overlay);
    /// Draws a mesh at once with the current pass's state (for overlays).
    void DrawMeshNow(Mesh& mesh, Material& material, const Mat4& model, const Mat4& viewProjection);
    /// One draw call of `triangles` covering `pixels` (ProjectedRectPixels).
    void CountDraw(int triangles, int64_t pixels = 0) {
        ++stats_.drawCalls;
        stats_.triangles += triangles;
        stats_.pixels += pixels;
    }

    /// Counts of the last drawn frame.
    const RenderStats& LastFrameStats() const { return lastStats_; }

    RenderTexturePool& TexturePool() { return pool_; }

    // Registration by the components (on enable / disable).
    void Add(Camera* c) { cameras_.push_back(c); }
    void Remove(Camera* c);
    void Add(Renderer* r) { renderers_.push_back(r); }
    void Remove(Renderer* r);
    void Add(Light* l) { lights_.push_back(l); }
    void Remove(Light* l);
    void Add(Outline* o) { outlines_.push_back(o); }
    void Remove(Outline* o);
    const std::vector<Camera*>& Cameras() const { return cameras_; }

    /// The materials used when none is assigned.
    Material* DefaultMaterial();
    Material* DefaultParticleMaterial();
    Material* DefaultLineMaterial();

private:
    struct Gpu;
    void DrawCamera(Camera& camera);
    void DrawItems(std::vector<DrawItem>& items, size_t begin, size_t end, const ViewInfo& view);
    void DrawOutlines(const ViewInfo& view);
    Light* ActiveLight() const;
    bool Prepare();

    RenderSettings settings_;
    RenderTexturePool pool_;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<Outline*> outlines_;
    std::vector<std::pair<int, OverlayRenderer*>> overlays_;
    std::vector<Camera*> order_;
    eng::DrawList drawList_;
    ViewInfo viewInfo_;
    unsigned screenFramebuffer_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    bool hasScreen_ = false;
    bool drawing_ = false;
    RenderStats stats_, lastStats_;
    std::unique_ptr<Gpu> gpu_;
    AssetPtr<Material> defaultMaterial_, defaultParticleMaterial_, defaultLineMaterial_;
};

}  // namespace eng
