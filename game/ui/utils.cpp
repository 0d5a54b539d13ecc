/*
 * Finds nodes by path, draws weighted random indices, and turns screen points and camera views
 * into world data. RandomIndex only makes the draw; PickIndex maps it to an index without any
 * randomness, so a given draw and list always give the same result.
 */
#include "game/ui/utils.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/snapshot.h"

namespace game {

namespace {
// The intervals are scaled by this factor; it only sets the draw's resolution.
constexpr int64_t kScale = 1000;
}  // namespace

eng::Transform* Utils::FindNode(const eng::Transform* parent, std::string_view namePath, Part part) {
    if (!parent) return nullptr;
    eng::Transform* node = parent->Find(namePath);
    if (!node && part == Part::Required) LogMissing(parent, namePath, nullptr);
    return node;
}

void Utils::LogMissing(const eng::Transform* parent, std::string_view namePath, const char* typeName) {
    // Only on a miss: the parent's place from the scene's root names the template
    // (and the view it belongs to) without every lookup paying for it.
    std::string place;
    // Each parent's name goes in front: "Button", then "Panel/Button", then "UIRoot/Panel/Button".
    for (const eng::Transform* t = parent; t; t = t->Parent())
        place = t->GetSceneObject()->Name() + (place.empty() ? "" : "/") + place;
    const std::string part = "\"" + std::string(namePath) + "\"";
    eng::Log::ErrorOnce(typeName ? place + ": " + part + " has no " + typeName
                                 : place + ": the template has no " + part);
}

int Utils::RandomIndex(std::span<const int> prob) {
    int64_t total = 0;
    for (int w : prob) total += w;
    int64_t r = 0;
    // The guard avoids a modulo by zero. For weights {1, 0, 3} the total is 4 and r lies in 0 to
    // 3999: PickIndex gives 0 for r below 1000 and 2 for the rest.
    if (total > 0) r = static_cast<int64_t>(eng::Random::Next() % static_cast<uint64_t>(total * kScale));
    return PickIndex(prob, r);
}

int Utils::PickIndex(std::span<const int> prob, int64_t r) {
    int64_t c = 0;
    for (size_t i = 0; i < prob.size(); ++i) {
        int64_t w = prob[i];
        if (w == 0) continue;
        int64_t lo = c * kScale;
        int64_t hi = (c + w) * kScale;
        c += w;
        if (r >= lo && r < hi) return static_cast<int>(i);
    }
    return 0;
}

eng::Vec3 Utils::ScreenToLocalPos(const eng::Vec3& screenPos, const eng::Transform* parent) {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) {
        eng::Log::Error("ScreenToLocalPos: there is no main camera");
        return eng::Vec3(0);
    }
    const eng::Vec3 c = camera->GetTransform()->Position();
    // The third value is the depth in front of the camera: a camera at z = -10 looking along +z
    // gets depth 10, which lands on z = 0.
    const eng::Vec3 world = camera->ScreenToWorldPoint(eng::Vec3(screenPos.x, screenPos.y, -c.z));
    return parent ? parent->InverseTransformPoint(world) : world;
}

eng::AssetPtr<eng::Texture> Utils::Snapshoot(eng::Camera* camera, int w, int h) {
    if (!camera) {
        eng::Log::Error("Snapshoot: no camera");
        return nullptr;
    }
    return eng::SnapshotCamera(*camera, w, h);
}

}  // namespace game
