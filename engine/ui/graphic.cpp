/*
 * Collects the triangles of UI elements and supplies what drawn elements share: registration with
 * the UI system while enabled, the final colour, the canvas lookup and a hit test. Each Add call
 * on a mesh first settles the run for its texture, then appends vertices and indices and raises
 * that run's count, so the last run always ends where the index list ends.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace eng {

// ---- UiMesh ------------------------------------------------------------------

void UiMesh::BeginRun(Texture* texture) {
    // Only the last run is compared, which keeps the drawing order: textures A, B, A make three
    // runs.
    if (runs.empty() || runs.back().texture != texture) {
        Run r;
        r.texture = texture;
        r.firstIndex = static_cast<uint32_t>(indices.size());
        runs.push_back(r);
    }
}

void UiMesh::AddQuad(Texture* texture, const Vec2 pos[4], const Vec2 uv[4], const Color& color) {
    BeginRun(texture);
    auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({pos[i], uv[i], color});
    // Both triangles share the diagonal from corner 0 to corner 2: with base 4 they are 4, 5, 6
    // and 4, 6, 7.
    const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices.insert(indices.end(), quad, quad + 6);
    runs.back().indexCount += 6;
}

void UiMesh::AddRect(Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color) {
    const Vec2 pos[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    const Vec2 uv[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
    AddQuad(texture, pos, uv, color);
}

void UiMesh::AddTriangle(Texture* texture, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    BeginRun(texture);
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.push_back(base);
    indices.push_back(base + 1);
    indices.push_back(base + 2);
    runs.back().indexCount += 3;
}

// ---- Graphic -----------------------------------------------------------------

Graphic::Graphic() { wantsUpdates = false; }

void Graphic::OnEnable() { UiSystem::Current().Register(this); }

void Graphic::OnDisable() {
    // Find may return null, in which case there is nothing to unregister from.
    if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}

void Graphic::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("color", color);
    r.Field("raycastTarget", raycastTarget);
    r.Field("material", material);
    r.Field("opaque", opaque);
}

Color Graphic::DrawColor() const {
    Color c = color;
    c.r *= stateTint_.r;
    c.g *= stateTint_.g;
    c.b *= stateTint_.b;
    // Visible alpha scales only the alpha, so hiding an element leaves its stored colour and tint
    // untouched.
    c.a *= stateTint_.a * visibleAlpha_;
    if (material) {
        const Color& m = material->color;
        c.r *= m.r;
        c.g *= m.g;
        c.b *= m.b;
        c.a *= m.a;
    }
    return c;
}

Canvas* Graphic::GetCanvas() const {
    // Starts at the element itself, so a canvas on the same object wins over one further up.
    for (Transform* t = GetTransform(); t; t = t->Parent()) {
        if (Canvas* c = CanvasOn(t->GetSceneObject())) return c;
    }
    return nullptr;
}

bool Graphic::HitTest(Vec2 local) const {
    RectTransform* rt = Rect();
    return rt && rt->Rect().Contains(local);
}

}  // namespace eng
