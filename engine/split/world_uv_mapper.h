#pragma once
// WorldUvMapper: a component that gives the cut faces of its object texture
// coordinates from their world-space position, so the pieces of a broken block
// show one continuous texture however the block stood.

#include "engine/core/component.h"
#include "engine/split/uv_mapping.h"

namespace eng {

/// Box projection in world space: each cap is projected along the world axis its
/// world normal is closest to, uv = (the other two world coordinates) * scale + offset.
/// Pass the component as the UvMapper of a split of this object's hull; without a
/// scene object (not yet added) the hull's local space stands in for world space.
class WorldUvMapper : public Behaviour, public UvMapper {
    ENG_TYPE(WorldUvMapper)
public:
    WorldUvMapper() { wantsUpdates = false; }

    /// Texture repeats per world unit along the two projected axes.
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};

    void MapCap(const CapSurface& cap, std::span<Vec2> uvs) const override;
    void Reflect(Reflector& r) override;
};

}  // namespace eng
