#pragma once
// Welding of nearby points. A split welds the points it makes in the plane, so
// that cuts of different edges meeting at one place (where several earlier cuts
// cross) become one point, not a cluster of nearly equal ones. Welding is
// transitive: points joined by a chain of close neighbours become one, so a
// corner is never split between two representatives.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace eng {

class PointWelder {
public:
    /// `tolerance` > 0, in the points' units.
    explicit PointWelder(float tolerance) : tolerance_(tolerance) {}
    /// Adds a point; returns its id (ids count up from 0).
    uint32_t Add(const Vec3& p);
    /// Groups the points; call once, after the last Add.
    void Weld();
    /// Where point `id` goes: the position of the earliest point of its group.
    /// Valid after Weld.
    const Vec3& Position(uint32_t id) const { return points_[group_[id]]; }

private:
    uint32_t Find(uint32_t id);

    float tolerance_;
    std::vector<Vec3> points_;
    std::vector<uint32_t> group_;
};

}  // namespace eng
