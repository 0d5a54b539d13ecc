#pragma once
// Internal to engine/render: the vertex format of every mesh and the attribute
// slots the shaders declare.

#include <cstdint>

#include "engine/math/math.h"

namespace eng::render {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    uint8_t color[4];
};
static_assert(sizeof(Vertex) == 36, "tightly packed vertex");

/// Per-instance data of the instanced mesh draw: the model matrix and the
/// normal matrix (inverse transpose of its upper 3x3).
struct Instance {
    float model[16];
    float normal[9];
};
static_assert(sizeof(Instance) == 100, "tightly packed instance");

enum Attribute : unsigned {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kModel0 = 4,   // 4..7: model matrix columns
    kNormal0 = 8,  // 8..10: normal matrix columns
};

}  // namespace eng::render
