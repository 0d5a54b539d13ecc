#include "engine/split/world_uv_mapper.h"

#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

namespace eng {

void WorldUvMapper::MapCap(const CapSurface& cap, std::span<Vec2> uvs) const {
    const Transform* node = GetTransform();
    const Mat4 toWorld = node ? node->LocalToWorld() : Mat4(1);
    // Normals go through the inverse transpose so a stretched block keeps them
    // perpendicular to its faces.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toWorld)));
    const Vec3 n = glm::abs(normalMatrix * cap.normal);
    // Drop the axis the face looks along; keep the other two in a fixed order.
    int dropped = 2;
    if (n.x >= n.y && n.x >= n.z) dropped = 0;
    else if (n.y >= n.z) dropped = 1;
    for (size_t i = 0; i < cap.positions.size() && i < uvs.size(); ++i) {
        const Vec3 p = Vec3(toWorld * Vec4(cap.positions[i], 1));
        Vec2 projected;
        if (dropped == 0) projected = Vec2(p.z, p.y);
        else if (dropped == 1) projected = Vec2(p.x, p.z);
        else projected = Vec2(p.x, p.y);
        uvs[i] = projected * scale + offset;
    }
}

void WorldUvMapper::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("scale", scale);
    r.Field("offset", offset);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::WorldUvMapper)
