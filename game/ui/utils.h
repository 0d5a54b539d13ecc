#pragma once
// Utils: typed lookup by path, the weighted random pick, the screen-to-UI point
// conversion and camera snapshots. Main thread only.

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace eng {
class Camera;
}  // namespace eng

namespace game {

struct Utils {
    /// Whether a template must have the part looked up: a missing required part
    /// is a broken template and is logged; an optional one is not.
    enum class Part { Required, Optional };

    /// The descendant of `parent` at the slash-separated relative path
    /// ("Panel/Button"); null when the path does not exist. A missing required part
    /// is logged once per template and path (naming the parent's place in the
    /// scene), so a view opened again does not repeat it; a null parent is
    /// silent (the lookup of that parent already said what is missing).
    static eng::Transform* FindNode(const eng::Transform* parent, std::string_view namePath,
                                    Part part = Part::Required);

    /// Component T on the descendant at `namePath`; null when the path or the
    /// component does not exist, logged once as FindNode logs.
    template <class T>
    static T* Find(const eng::Transform* parent, std::string_view namePath, Part part = Part::Required) {
        eng::Transform* node = FindNode(parent, namePath, part);
        if (!node) return nullptr;
        T* found = node->GetSceneObject()->GetComponent<T>();
        if (!found && part == Part::Required) LogMissing(parent, namePath, TypeNameOf<T>());
        return found;
    }

    /// A screen point (pixels from the bottom-left; its z is ignored) in `parent`'s
    /// local space: the point where the main camera's ray through it meets the
    /// plane at the camera's distance from world z = 0 (z = 0 itself for a camera
    /// looking along +z). The world point when `parent` is null; (0, 0, 0), logged,
    /// without a main camera.
    static eng::Vec3 ScreenToLocalPos(const eng::Vec3& screenPos, const eng::Transform* parent);

    /// Renders `camera` once off-screen at w x h pixels and returns the picture as a
    /// new texture the caller owns; the camera's own target is left as it was.
    /// Without graphics the texture holds the camera's background colour. Null
    /// (logged) for a null camera.
    static eng::AssetPtr<eng::Texture> Snapshoot(eng::Camera* camera, int w, int h);

    /// An index picked with probability proportional to its whole-number weight,
    /// drawn from eng::Random. Zero weights are never picked; an empty list or one of
    /// only zeros gives 0.
    static int RandomIndex(std::span<const int> prob);
    /// The pick for the draw `r` in [0, total × 1000): index i owns the interval
    /// [c × 1000, (c + weight) × 1000), c being the sum of the weights before it;
    /// 0 when no interval holds r.
    static int PickIndex(std::span<const int> prob, int64_t r);

private:
    template <class T>
    static const char* TypeNameOf() {
        if constexpr (requires { T::kTypeName; }) return T::kTypeName;
        else return "component of the asked type";
    }
    /// Logs, once, that the template under `parent` lacks `namePath` (or, with
    /// `typeName`, that component on it).
    static void LogMissing(const eng::Transform* parent, std::string_view namePath, const char* typeName);
};

}  // namespace game
