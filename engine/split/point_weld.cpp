#include "engine/split/point_weld.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace eng {

uint32_t PointWelder::Add(const Vec3& p) {
    points_.push_back(p);
    return static_cast<uint32_t>(points_.size() - 1);
}

uint32_t PointWelder::Find(uint32_t id) {
    while (group_[id] != id) {
        group_[id] = group_[group_[id]];
        id = group_[id];
    }
    return id;
}

void PointWelder::Weld() {
    const uint32_t n = static_cast<uint32_t>(points_.size());
    group_.resize(n);
    std::iota(group_.begin(), group_.end(), 0u);
    if (n < 2) return;
    // Sweep along x: only points within the tolerance in x can be close.
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return points_[a].x < points_[b].x || (points_[a].x == points_[b].x && a < b);
    });
    const float tolerance2 = tolerance_ * tolerance_;
    for (uint32_t i = 0; i < n; ++i) {
        const Vec3& p = points_[order[i]];
        for (uint32_t j = i + 1; j < n && points_[order[j]].x - p.x <= tolerance_; ++j) {
            const Vec3 d = points_[order[j]] - p;
            if (glm::dot(d, d) > tolerance2) continue;
            // The smaller id leads its group, so the earliest point gives the position.
            const uint32_t a = Find(order[i]), b = Find(order[j]);
            if (a != b) group_[std::max(a, b)] = std::min(a, b);
        }
    }
    for (uint32_t i = 0; i < n; ++i) group_[i] = Find(i);
}

}  // namespace eng
