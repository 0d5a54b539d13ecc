#pragma once
// TrailRenderer: a strip behind a moving object. Each frame (LateUpdate, on
// scaled game time) the object's position is added when it has moved at least
// `minVertexDistance` since the last point; points older than `time` seconds
// fall away. The newest end has `startWidth` and `startColor`, the oldest
// `endWidth` and `endColor`. Recording runs headless too; only drawing needs a
// graphics context.

#include <vector>

#include "engine/render/line_renderer.h"

namespace eng {

class TrailRenderer : public Renderer {
    ENG_TYPE(TrailRenderer)
public:
    TrailRenderer();
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void LateUpdate() override;

    float time = 5;  // seconds a point lives
    float minVertexDistance = 0.1f;
    float startWidth = 1;
    float endWidth = 0;
    float widthMultiplier = 1;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    bool emitting = true;  // false: no new points; the old ones still fade
    LineTextureMode textureMode = LineTextureMode::Stretch;

    /// Removes every point: the trail restarts empty from where the object is.
    void Clear() {
        points_.clear();
        hasAnchor_ = false;
    }
    /// Recorded points, oldest first.
    int PositionCount() const { return static_cast<int>(points_.size()); }
    Vec3 GetPosition(int index) const;

    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;

private:
    struct Point {
        Vec3 position;
        double time;
    };
    void Expire(double now);
    std::vector<Point> points_;
    // Where the last point was added; kept after the points expire, so an
    // object standing still leaves no new points.
    Vec3 anchor_{0};
    bool hasAnchor_ = false;
    AssetPtr<Mesh> mesh_;
    std::vector<render::RibbonPoint> strip_;
};

}  // namespace eng
