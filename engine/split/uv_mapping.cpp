#include "engine/split/uv_mapping.h"

namespace eng {

PlaneAxes AxesOfPlane(const Vec3& normal) {
    // Up is the natural reference for a game standing upright; a near-vertical
    // normal (a horizontal cut) falls back to x so the cross product stays large.
    const Vec3 reference = std::abs(normal.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    PlaneAxes axes;
    axes.u = glm::normalize(glm::cross(reference, normal));
    axes.v = glm::cross(normal, axes.u);
    return axes;
}

void PlanarUvMapper::MapCap(const CapSurface& cap, std::span<Vec2> uvs) const {
    for (size_t i = 0; i < cap.positions.size() && i < uvs.size(); ++i) {
        const Vec3& p = cap.positions[i];
        uvs[i] = Vec2(glm::dot(p, cap.axes.u), glm::dot(p, cap.axes.v)) * scale + offset;
    }
}

}  // namespace eng
