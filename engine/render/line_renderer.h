#pragma once
// LineRenderer: a strip through a list of points, facing the camera, with a
// width and colour that run linearly from start to end. In world space the
// points are world positions; otherwise they are local to the object.
//
// Texture modes: Stretch maps the texture once over the whole line; Tile
// repeats it once per world unit of length (the material's texture scale sets
// the rate and its offset scrolls it, as a dashed outline does).

#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/ribbon.h"

namespace eng {

enum class LineTextureMode { Stretch = 0, Tile = 1 };

class LineRenderer : public Renderer {
    ENG_TYPE(LineRenderer)
public:
    void Reflect(Reflector& r) override;

    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    /// New points are placed at the origin.
    void SetPositionCount(int count) { positions.resize(count > 0 ? count : 0, Vec3(0)); }
    void SetPosition(int index, const Vec3& p) {
        if (index >= 0 && index < PositionCount()) positions[index] = p;
    }
    Vec3 GetPosition(int index) const { return index >= 0 && index < PositionCount() ? positions[index] : Vec3(0); }
    void SetPositions(const std::vector<Vec3>& points) { positions = points; }

    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;

private:
    AssetPtr<Mesh> mesh_;
    std::vector<render::RibbonPoint> points_;
};

}  // namespace eng
