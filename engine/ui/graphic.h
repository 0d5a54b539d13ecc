#pragma once
// Graphic: the base of every drawn UI element (Image, RawImage, Text). It owns
// a colour, a raycast-target switch and an optional material (the grey UI
// material greys it out), and produces its triangles in its own rect's local
// space; the UI system places them on the screen, clips and batches them.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/asset_ptr.h"
#include "engine/render/material.h"
#include "engine/ui/rect_transform.h"

namespace eng {

class Canvas;
class Texture;

struct UiVertex {
    Vec2 position{0};  // local units of the element (screen pixels once placed)
    Vec2 uv{0};
    Color color;
};

/// Triangles of one element, grouped in runs of one texture each.
class UiMesh {
public:
    struct Run {
        Texture* texture = nullptr;  // null: plain colour
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    void Clear() {
        vertices.clear();
        indices.clear();
        runs.clear();
    }
    /// Corners in order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(Texture* texture, const Vec2 pos[4], const Vec2 uv[4], const Color& color);
    /// An axis-aligned quad from min to max with uvs from uvMin to uvMax.
    void AddRect(Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color);
    void AddTriangle(Texture* texture, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    bool Empty() const { return indices.empty(); }

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Run> runs;

private:
    void BeginRun(Texture* texture);
};

class Graphic : public Behaviour {
public:
    Graphic();
    void Reflect(Reflector& r) override;
    /// Subclasses that override these call them: the UI finds graphics through them.
    void OnEnable() override;
    void OnDisable() override;

    Color color{1, 1, 1, 1};
    /// Whether pointer events can hit it.
    bool raycastTarget = true;
    /// Optional; its colour multiplies, a Gray shader desaturates.
    AssetPtr<Material> material;
    /// Its pixels are all opaque (an opaque sprite, or plain colour). Drawn at
    /// full alpha as one quad over the whole screen, it hides everything drawn
    /// before it, and the UI leaves that out (a full-screen window's backdrop).
    bool opaque = false;

    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    void SetAlpha(float a) { color.a = a; }

    /// The tint a button, toggle or text field puts on its target graphic
    /// (pressed, highlighted, disabled colours), kept apart from `color`.
    void SetStateTint(const Color& tint) { stateTint_ = tint; }
    const Color& StateTint() const { return stateTint_; }
    /// Shown or hidden without deactivating (a toggle's check mark).
    void SetVisibleAlpha(float a) { visibleAlpha_ = a; }
    float VisibleAlpha() const { return visibleAlpha_; }
    /// color * state tint * visible alpha (canvas groups come on top when drawn).
    Color DrawColor() const;

    RectTransform* Rect() const { return GetRect(this); }
    /// The nearest Canvas at or above it; null outside a canvas.
    Canvas* GetCanvas() const;

    /// Appends its triangles in local space. `pixelsPerUnit` is the screen
    /// pixels per local unit (text rasterises at that size).
    virtual void Populate(UiMesh& mesh, float pixelsPerUnit) {}
    /// Whether a point in its local space hits it (by default: inside its rect).
    virtual bool HitTest(Vec2 local) const;
    /// The texture it shows (for batching and tests); may be null.
    virtual Texture* MainTexture() const { return nullptr; }

private:
    Color stateTint_{1, 1, 1, 1};
    float visibleAlpha_ = 1;
};

}  // namespace eng
