/*
 * Turns a list of points into a camera-facing ribbon mesh each time draws are collected.
 * CollectDraws brings the points into world space, gives each a width, colour and texture
 * coordinate, and has BuildRibbon fill one mesh that is reused between calls.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/render_system.h"

namespace eng {

void LineRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("positions", positions);
    r.Field("useWorldSpace", useWorldSpace);
    r.Field("loop", loop);
    r.Field("startWidth", startWidth);
    r.Field("endWidth", endWidth);
    r.Field("widthMultiplier", widthMultiplier);
    r.Field("startColor", startColor);
    r.Field("endColor", endColor);
    r.Field("textureMode", textureMode);
}

Bounds LineRenderer::WorldBounds() const {
    if (positions.empty()) return {GetTransform()->Position(), Vec3(0)};
    const Mat4& m = GetTransform()->LocalToWorld();
    // Starts from the first point, not from the origin, which would otherwise be included in the
    // box.
    Bounds b{useWorldSpace ? positions[0] : Vec3(m * Vec4(positions[0], 1)), Vec3(0)};
    for (const Vec3& p : positions) b.Encapsulate(useWorldSpace ? p : Vec3(m * Vec4(p, 1)));
    return b;
}

void LineRenderer::CollectDraws(DrawList& list) {
    if (positions.size() < 2 || !list.view) return;
    const Mat4& m = GetTransform()->LocalToWorld();
    const size_t n = positions.size();
    points_.resize(n);
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec3 p = useWorldSpace ? positions[i] : Vec3(m * Vec4(positions[i], 1));
        if (i > 0) total += glm::length(p - points_[i - 1].position);
        points_[i].position = p;
        // Holds the length so far: points (0,0,0), (3,0,0), (3,4,0) get 0, 3 and 7. Tile keeps
        // these values; Stretch needs the final total, hence the second loop.
        points_[i].u = total;
    }
    for (size_t i = 0; i < n; ++i) {
        // Width and colour run by point index, not by length: the middle point above gets t = 0.5
        // although it lies 3/7 along.
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
        points_[i].width = Lerp(startWidth, endWidth, t) * widthMultiplier;
        points_[i].color = Color::Lerp(startColor, endColor, t);
        // When all points coincide the total is 0, and t replaces the division.
        if (textureMode == LineTextureMode::Stretch) points_[i].u = total > 0 ? points_[i].u / total : t;
    }
    if (!mesh_) {
        mesh_ = Mesh::Create({});
        mesh_->dynamic = true;
        mesh_->name = "Line";
    }
    MeshData& d = mesh_->EditData();
    render::BuildRibbon(points_, list.view->position, loop, d);
    if (d.indices.empty()) return;
    Material* mat = SharedMaterial();
    if (!mat) mat = RenderSystem::Of(*GetSceneObject()->GetWorld()).DefaultLineMaterial();
    // The points are already in world space, so the model matrix is the identity.
    list.Add(mesh_.Get(), mat, Mat4(1), d.bounds.center, sortingOrder);
}

ENG_REGISTER_COMPONENT(LineRenderer)

}  // namespace eng
