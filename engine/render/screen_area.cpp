/*
 * Estimates how many target pixels a draw can cover: points are projected, their bounding
 * rectangle is clipped to the viewport and its area scaled to pixels, and bounds go through the
 * same path as eight corners.
 */
#include "engine/render/screen_area.h"

#include <algorithm>
#include <cmath>

namespace eng {

int64_t ProjectedRectPixels(const Vec3* points, int count, const Mat4& toClip, const int viewport[4]) {
    const int64_t whole = static_cast<int64_t>(std::max(viewport[2], 0)) * std::max(viewport[3], 0);
    if (count <= 0) return 0;
    Vec2 mn(1e30f), mx(-1e30f);
    for (int i = 0; i < count; ++i) {
        const Vec4 p = toClip * Vec4(points[i], 1);
        // Written as a negation so that a NaN w also takes this exit instead of reaching the
        // divide.
        if (!(p.w > 1e-6f)) return whole;
        const Vec2 ndc(p.x / p.w, p.y / p.w);
        mn = glm::min(mn, ndc);
        mx = glm::max(mx, ndc);
    }
    // A rectangle wholly off one side collapses here: x from 1.5 to 2 becomes 1 to 1, so the
    // result is 0.
    mn = glm::clamp(mn, Vec2(-1), Vec2(1));
    mx = glm::clamp(mx, Vec2(-1), Vec2(1));
    const double w = static_cast<double>(mx.x - mn.x) * 0.5 * viewport[2];
    const double h = static_cast<double>(mx.y - mn.y) * 0.5 * viewport[3];
    if (!(w > 0 && h > 0)) return 0;
    return std::min(whole, static_cast<int64_t>(std::llround(w * h)));
}

int64_t ProjectedBoundsPixels(const Bounds& bounds, const Mat4& toClip, const int viewport[4]) {
    const Vec3 lo = bounds.Min(), hi = bounds.Max();
    const Vec3 corners[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                             {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}};
    return ProjectedRectPixels(corners, 8, toClip, viewport);
}

}  // namespace eng
