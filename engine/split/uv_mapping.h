#pragma once
// Texture coordinates and colours of cut faces ("caps").
//
// A split gives every cap vertex the plane normal (outward for its piece) and
// then asks a UvMapper for texture coordinates and, when the mesh has colours, a
// ColorMapper for colours. The tangent of a cap is derived afterwards from the
// coordinates the mapper produced, so normal maps follow any mapping (on a cap
// only a few float steps wide the coordinates are too close to give the tangent
// exactly; such a cap is far too small to see).

#include <span>

#include "engine/math/math.h"

namespace eng {

/// Two unit axes spanning a plane, with cross(u, v) equal to the plane normal.
/// The same normal always gives the same axes, so the two caps of one cut (and
/// the caps of parallel cuts) share one projection.
struct PlaneAxes {
    Vec3 u{1, 0, 0};
    Vec3 v{0, 1, 0};
};
/// `normal` must be unit length.
PlaneAxes AxesOfPlane(const Vec3& normal);

/// One cap of one piece as the mappers see it. Everything is in the hull's local
/// space; the spans stay valid only during the mapper call.
struct CapSurface {
    std::span<const Vec3> positions;  // one per cap vertex
    Vec3 normal{0, 1, 0};             // outward unit normal of this cap
    Vec3 planePoint{0};               // the cutting plane
    Vec3 planeNormal{0, 1, 0};        // unit; the positive piece lies on its side
    PlaneAxes axes;                   // AxesOfPlane(planeNormal)
    bool positiveSide = false;        // cap of the piece on the normal's side
};

/// Gives cap vertices texture coordinates. Implemented by the game or by
/// WorldUvMapper; a split without a mapper uses PlanarUvMapper.
class UvMapper {
public:
    virtual ~UvMapper() = default;
    /// Writes one coordinate per position into `uvs` (same length).
    virtual void MapCap(const CapSurface& cap, std::span<Vec2> uvs) const = 0;
};

/// Gives cap vertices colours. `colors` arrives filled with the mesh colour
/// interpolated along the cut edge at each vertex; keep or replace it.
class ColorMapper {
public:
    virtual ~ColorMapper() = default;
    virtual void MapCap(const CapSurface& cap, std::span<Color> colors) const = 0;
};

/// The default mapping: the cap projected onto the plane's own axes,
/// uv = (dot(p, u), dot(p, v)) * scale + offset. Both caps of a cut get the same
/// coordinates at the same point, so a texture runs on across the crack.
class PlanarUvMapper final : public UvMapper {
public:
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    void MapCap(const CapSurface& cap, std::span<Vec2> uvs) const override;
};

}  // namespace eng
