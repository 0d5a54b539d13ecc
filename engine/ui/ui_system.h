#pragma once
// UiSystem: the World's UI facility. Keeps the canvases, lays out the root
// canvases for the screen (PreFrame, before the event system), gathers the
// visible elements in draw order (for raycasts and drawing), and draws them
// after every camera through the renderer's overlay hook: the triangles of all
// elements in one vertex buffer, one draw call per run of equal texture,
// material kind and clip rect (masks are scissor boxes).
//
// World-space canvases are drawn by each camera that sees their layer, right
// after its scene, in the canvas's own plane through the camera's projection:
// depth-tested against the scene (without writing depth), farthest canvas
// first. They take no pointer events.
//
// Headless (no graphics context) everything but the GL calls runs: BuildDrawData
// produces the same batches, so layout, clipping and batching are testable.

#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"

namespace eng {

/// The UI components of one scene object that are enabled and active.
struct UiNode {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    bool Empty() const { return !graphic && !canvas && !group && !mask && !rectMask; }
};

/// The enabled Canvas / CanvasGroup on an object, or null (fast for active objects).
Canvas* CanvasOn(const SceneObject* o);
CanvasGroup* CanvasGroupOn(const SceneObject* o);

/// A visible UI element as the frame sees it.
struct UiElement {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the sorting canvas it belongs to
    Mat4 toScreen{1};          // element local space -> screen pixels (a world canvas's local space)
    float alpha = 1;           // canvas groups
    bool blocksRaycasts = true;
    bool drawn = true;  // false for a Mask whose graphic is hidden
    bool clipped = false;
    Vec4 clip{0};  // screen box: min x, min y, max x, max y
};

/// One draw call of the UI.
struct UiBatch {
    Texture* texture = nullptr;
    bool gray = false;
    bool opaque = false;  // only opaque graphics at full alpha: drawn without blending
    bool clipped = false;
    Vec4 clip{0};
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiDrawData {
    std::vector<UiVertex> vertices;  // screen pixels, bottom-left origin
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

class UiSystem : public WorldSystem, public OverlayRenderer {
public:
    /// After the input system, before the event system.
    static constexpr int kOrder = -950;
    int Order() const override { return kOrder; }

    /// The current World's UI system (and its event system), made on first use.
    static UiSystem& Current();
    /// The current World's UI system if it has one.
    static UiSystem* Find();
    UiSystem();
    ~UiSystem() override;

    void PreFrame() override;
    /// World-space canvases, with each camera whose culling mask has their layer.
    void AfterCamera(const RenderView& view) override;
    /// Screen-space canvases, over every camera.
    void AfterCameras(const RenderView& screen) override;

    void Add(Canvas* c);
    void Remove(Canvas* c);
    const std::vector<Canvas*>& Canvases() const { return canvases_; }

    // Registration by the components on enable / disable, so the frame walk
    // finds them without searching every object's components.
    void Register(Graphic* g) {
        if (!Slot(g).graphic) Slot(g).graphic = g;
    }
    void Unregister(Graphic* g) { Clear(g, &UiNode::graphic); }
    void Register(CanvasGroup* g) { Slot(g).group = g; }
    void Unregister(CanvasGroup* g) { Clear(g, &UiNode::group); }
    void Register(Mask* m) { Slot(m).mask = m; }
    void Unregister(Mask* m) { Clear(m, &UiNode::mask); }
    void Register(RectMask2D* m) { Slot(m).rectMask = m; }
    void Unregister(RectMask2D* m) { Clear(m, &UiNode::rectMask); }
    /// The enabled UI components of an object; null when it has none.
    const UiNode* NodeOf(const SceneObject* o) const {
        auto it = nodes_.find(o);
        return it == nodes_.end() ? nullptr : &it->second;
    }

    /// Lays out every root canvas for the current screen size.
    void UpdateCanvases();
    /// The sorting canvases (roots and override-sorting nested ones) in draw order.
    void SortedCanvases(std::vector<Canvas*>& out);
    /// Every visible element, bottom first. Valid until the UI changes.
    void CollectElements(std::vector<UiElement>& out);
    /// The frame's triangles and batches (what AfterCameras draws).
    void BuildDrawData(UiDrawData& out);

    /// The enabled world-space root canvases.
    void WorldCanvases(std::vector<Canvas*>& out);
    /// Every visible element of a world-space root canvas, bottom first; their
    /// `toScreen` maps to the canvas's local space (not the screen).
    void CollectWorldElements(Canvas* root, std::vector<UiElement>& out);
    /// The triangles of a world-space root canvas in its local space (what
    /// AfterCamera draws through the camera's view and projection).
    void BuildWorldDrawData(Canvas* root, UiDrawData& out);

    /// Draw calls of the last drawn UI frame.
    int LastDrawCalls() const { return lastDrawCalls_; }

private:
    struct Gpu;
    /// How one Draw maps its data to clip space: the vertices and the clip boxes
    /// of masks (which are in the same space) alike.
    struct UiPass {
        Mat4 toClip{1};
        bool depthTest = false;  // world canvases hide behind the scene
    };
    /// Appends the elements from index `from` on.
    void AppendDrawData(const std::vector<UiElement>& elements, size_t from, UiDrawData& out);
    /// The last element that hides all before it on a screen of `width` x
    /// `height` pixels (an opaque graphic drawn as one quad covering it), or 0.
    size_t LastScreenCover(const std::vector<UiElement>& elements, float width, float height);
    void Walk(Transform* t, Canvas* canvas, const Mat4& canvasToScreen, float alpha, bool blocks, bool clipped,
              Vec4 clip, std::vector<UiElement>& out);
    /// Returns the draw calls made.
    int Draw(const UiDrawData& data, const UiPass& pass, const RenderView& target);

    UiNode& Slot(const Component* c) { return nodes_[c->GetSceneObject()]; }
    template <class T>
    void Clear(const T* c, T* UiNode::*field) {
        auto it = nodes_.find(c->GetSceneObject());
        if (it == nodes_.end() || it->second.*field != c) return;
        it->second.*field = nullptr;
        if (it->second.Empty()) nodes_.erase(it);
    }

    std::unordered_map<const SceneObject*, UiNode> nodes_;
    std::vector<Canvas*> canvases_;
    int nextRegistration_ = 0;
    std::vector<Canvas*> sorted_;
    std::vector<UiElement> elements_;
    UiMesh mesh_;
    UiDrawData drawData_;
    std::vector<Canvas*> worldCanvases_;
    std::vector<UiElement> worldElements_;
    UiDrawData worldDrawData_;
    int lastDrawCalls_ = 0;
    std::unique_ptr<Gpu> gpu_;
    bool overlayAdded_ = false;
};

}  // namespace eng
