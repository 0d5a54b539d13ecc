#pragma once
// What a renderer component hands to the draw loop for one camera: meshes with
// a material and a model matrix. Renderers fill it in Renderer::CollectDraws;
// the RenderSystem sorts and draws it. Valid only during a camera's pass.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace eng {

class Mesh;
class Material;
class Camera;

/// The camera of the pass, as renderers need it to build camera-facing geometry.
struct ViewInfo {
    const Camera* camera = nullptr;
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Mat4 view{1};            // world to view (x right, y up, z forward)
    Mat4 viewProjection{1};  // world to clip
    Vec4 frustum[6];         // planes (xyz normal inward, w distance)
    int pixelWidth = 1;
    int pixelHeight = 1;
    /// True when a sphere is at least partly inside the view.
    bool SphereVisible(const Vec3& centre, float radius) const;
};

struct DrawItem {
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    Mat4 model{1};
    float depth = 0;  // view depth of the object's centre (sorting)
    int queue = 2000;
    int sortingOrder = 0;
    uint32_t sequence = 0;  // submission order, keeps sorting stable
};

class DrawList {
public:
    /// Adds a draw of `mesh` with `material`; `centre` is the world point the
    /// transparent sort measures (the object's bounds centre).
    void Add(Mesh* mesh, Material* material, const Mat4& model, const Vec3& centre, int sortingOrder = 0);
    void Clear() { items_.clear(); }
    std::vector<DrawItem>& Items() { return items_; }
    const ViewInfo* view = nullptr;

private:
    std::vector<DrawItem> items_;
};

}  // namespace eng
