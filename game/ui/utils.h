#pragma once
// Utils: typed lookup by path and the weighted random pick. Main thread only.

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace game {

struct Utils {
    /// Component T on the descendant of `parent` at the slash-separated relative path
    /// ("Panel/Button"); null when the path or the component does not exist.
    template <class T>
    static T* Find(const eng::Transform* parent, std::string_view namePath) {
        if (!parent) return nullptr;
        eng::Transform* node = parent->Find(namePath);
        return node ? node->GetSceneObject()->GetComponent<T>() : nullptr;
    }

    /// An index picked with probability proportional to its whole-number weight,
    /// drawn from eng::Random. Zero weights are never picked; an empty list or one of
    /// only zeros gives 0.
    static int RandomIndex(std::span<const int> prob);
    /// The pick for the draw `r` in [0, total × 1000): index i owns the interval
    /// [c × 1000, (c + weight) × 1000), c being the sum of the weights before it;
    /// 0 when no interval holds r.
    static int PickIndex(std::span<const int> prob, int64_t r);
};

}  // namespace game
