/*
 * Breaks hulls by several planes in turn, using one queue as both input and output of each pass,
 * so a plane also cuts the pieces left by earlier ones.
 */
#include "engine/split/hull_cutting.h"

#include <deque>

namespace eng {

std::vector<HullPtr> CutHulls(std::vector<HullPtr> hulls, std::span<const LocalPlane> planes,
                              const SplitOptions& options) {
    std::deque<HullPtr> queue;
    for (HullPtr& h : hulls)
        if (h && !h->IsEmpty()) queue.push_back(std::move(h));
    for (const LocalPlane& plane : planes) {
        // Fixed before the pass, so pieces appended during it wait for the next plane.
        const size_t k = queue.size();
        for (size_t i = 0; i < k; ++i) {
            HullSplit pieces = queue.front()->Split(plane, options);
            queue.pop_front();
            if (!pieces.positive->IsEmpty()) queue.push_back(std::move(pieces.positive));
            if (!pieces.negative->IsEmpty()) queue.push_back(std::move(pieces.negative));
        }
    }
    return {std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end())};
}

}  // namespace eng
