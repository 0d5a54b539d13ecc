/*
 * Records where an object has been as timestamped points and turns them into a ribbon mesh at draw
 * time. LateUpdate expires and appends points; CollectDraws only reads them, refilling one reused
 * strip and mesh for the current view position. Both read the same world clock, so ages match the
 * stamps.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace eng {

TrailRenderer::TrailRenderer() { wantsUpdates = true; }

void TrailRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("time", time);
    r.Field("minVertexDistance", minVertexDistance);
    r.Field("startWidth", startWidth);
    r.Field("endWidth", endWidth);
    r.Field("widthMultiplier", widthMultiplier);
    r.Field("startColor", startColor);
    r.Field("endColor", endColor);
    r.Field("emitting", emitting);
    r.Field("textureMode", textureMode);
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // A trail switched back on starts from where its object is now, not with a
    // segment across the way the object travelled while it was off.
    Clear();
}

Vec3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? points_[index].position : Vec3(0);
}

// Points are appended in time order, so the expired ones form a prefix and the scan stops at the
// first live one.
void TrailRenderer::Expire(double now) {
    size_t drop = 0;
    while (drop < points_.size() && now - points_[drop].time > time) ++drop;
    if (drop) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(drop));
}

void TrailRenderer::LateUpdate() {
    const double now = GetSceneObject()->GetWorld()->GetClock().time;
    // Runs before the emitting test so that a trail that has stopped recording still shrinks.
    Expire(now);
    if (!emitting) return;
    Vec3 p = GetTransform()->Position();
    if (!hasAnchor_ || glm::length(p - anchor_) >= minVertexDistance) {
        points_.push_back({p, now});
        anchor_ = p;
        hasAnchor_ = true;
    }
}

Bounds TrailRenderer::WorldBounds() const {
    Bounds b{GetTransform()->Position(), Vec3(0)};
    for (const Point& p : points_) b.Encapsulate(p.position);
    return b;
}

void TrailRenderer::CollectDraws(DrawList& list) {
    // The empty test also protects points_.back() below.
    if (!list.view || points_.empty()) return;
    const double now = GetSceneObject()->GetWorld()->GetClock().time;
    const Vec3 head = GetTransform()->Position();
    strip_.clear();
    // Newest first: the object itself while emitting, then the points back in time.
    if (emitting && glm::length(head - points_.back().position) > 1e-5f) strip_.push_back({head, 0, {}, 0});
    // Here u temporarily holds the point's age in seconds; the next loop replaces it with
    // distance.
    for (size_t i = points_.size(); i-- > 0;)
        strip_.push_back({points_[i].position, 0, {}, static_cast<float>(now - points_[i].time)});
    if (strip_.size() < 2) return;
    float total = 0;
    for (size_t i = 0; i < strip_.size(); ++i) {
        if (i > 0) total += glm::length(strip_[i].position - strip_[i - 1].position);
        // Must be read before u is overwritten. With time 5, a point 2.5 seconds old gets age 0.5,
        // so widths 1 to 0 give 0.5 before the multiplier. A time of zero or less counts as fully
        // aged, avoiding the division.
        float age = time > 0 ? Clamp01(strip_[i].u / time) : 1;
        strip_[i].width = Lerp(startWidth, endWidth, age) * widthMultiplier;
        strip_[i].color = Color::Lerp(startColor, endColor, age);
        strip_[i].u = total;
    }
    // Scales distances to run from 0 at the newest end to 1 at the oldest; other modes keep world
    // lengths.
    if (textureMode == LineTextureMode::Stretch && total > 0)
        for (auto& s : strip_) s.u /= total;
    if (!mesh_) {
        mesh_ = Mesh::Create({});
        mesh_->dynamic = true;
        mesh_->name = "Trail";
    }
    MeshData& d = mesh_->EditData();
    render::BuildRibbon(strip_, list.view->position, false, d);
    if (d.indices.empty()) return;
    Material* mat = SharedMaterial();
    if (!mat) mat = RenderSystem::Of(*GetSceneObject()->GetWorld()).DefaultLineMaterial();
    // The points are already in world space, hence the identity matrix.
    list.Add(mesh_.Get(), mat, Mat4(1), d.bounds.center, sortingOrder);
}

ENG_REGISTER_COMPONENT(TrailRenderer)

}  // namespace eng
