/*
 * Cuts a mesh hull with world planes and swaps the object for clones that each take one piece.
 * Awake captures the hull, Shatter picks random planes for Split, and Split passes the hulls from
 * CutByPlanes to CreateNewSceneObjects. Shatter raises the generation count before the clones are
 * made, and Split lowers it on the original afterwards.
 */
#include "game/world/objects/shatter_obj.h"

#include <cmath>

#include "engine/assets/prefab.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/split/hull_cutting.h"
#include "engine/split/uv_mapping.h"
#include "game/ui/static_utils.h"

namespace game {

void ShatterObj::Reflect(eng::Reflector& r) {
    // The hull and PostSplit are not listed here, so they have to be set by code: Awake or the
    // cutting step for the hull, the owner for the callback.
    Behaviour::Reflect(r);
    r.Field("generation", generation);
    r.Field("generationLimit", generationLimit);
    r.Field("cuts", cuts);
    r.Field("fillCut", fillCut);
    r.Field("internalHullType", internalHullType);
    r.Field("isIntact", isIntact);
    r.Field("center", center);
}

eng::Vec3 ShatterObj::Center() const { return GetTransform()->TransformPoint(center); }

void ShatterObj::Awake() {
    eng::MeshFilter* filter = GetSceneObject()->GetComponent<eng::MeshFilter>();
    eng::Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    if (!mesh) return;
    // A hull that is already set is kept, while the centre is taken from the mesh again either
    // way.
    if (!hull) hull = eng::CreateHull(internalHullType, mesh->Data());
    center = mesh->GetBounds().center;
}

void ShatterObj::Shatter(const eng::Vec3& point) {
    // With the defaults a lineage shatters twice: 1 becomes 2, 2 becomes 3, and 3 meets the limit.
    if (generation >= generationLimit) return;
    generation += 1;
    std::vector<eng::SplitPlane> planes;
    planes.reserve(static_cast<size_t>(cuts));
    for (int i = 0; i < cuts; ++i) {
        // Uniform on the unit sphere: z uniform in [-1, 1], the angle uniform around it.
        const float z = eng::Random::Range(-1.0f, 1.0f);
        const float phi = eng::Random::Range(0.0f, 2.0f * eng::kPi);
        // The clamp keeps a negative number from reaching the root, which would give NaN. For z =
        // 0.6 the ring radius is 0.8, so the normal has length 1.
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        planes.push_back(
            eng::SplitPlane::FromPointNormal(point, eng::Vec3(ring * std::cos(phi), ring * std::sin(phi), z)));
    }
    Split(planes);
}

std::vector<eng::HullPtr> ShatterObj::CutByPlanes(std::span<const eng::SplitPlane> planes) const {
    if (planes.empty() || !isIntact || !hull || hull->IsEmpty()) return {};
    std::vector<eng::LocalPlane> local;
    local.reserve(planes.size());
    // The hull is built from mesh data in local space, so the world planes are converted with this
    // object's transform before the cut.
    for (const eng::SplitPlane& plane : planes) local.push_back(eng::ToLocalPlane(plane, *GetTransform()));
    eng::SplitOptions options;
    options.fillCut = fillCut;
    // The object's own mapper components, when it has them.
    for (const auto& c : GetSceneObject()->Components()) {
        // The first match of each kind wins, and one component may fill both roles.
        if (!options.uvMapper) options.uvMapper = dynamic_cast<const eng::UvMapper*>(c.get());
        if (!options.colorMapper) options.colorMapper = dynamic_cast<const eng::ColorMapper*>(c.get());
    }
    return eng::CutHulls({hull}, local, options);
}

void ShatterObj::Split(std::span<const eng::SplitPlane> planes) {
    std::vector<eng::HullPtr> pieces = CutByPlanes(planes);
    if (pieces.empty()) return;
    CreateNewSceneObjects(pieces);
    // The clones are instantiated from this object, so it may go only after they exist.
    eng::Destroy(GetSceneObject());
    generation -= 1;
}

std::vector<eng::SceneObject*> ShatterObj::CreateNewSceneObjects(const std::vector<eng::HullPtr>& newHulls) {
    std::vector<eng::SceneObject*> result;
    result.reserve(newHulls.size());
    eng::SceneObject* self = GetSceneObject();
    eng::Transform* t = GetTransform();
    const eng::Vec3 position = t->Position();
    const eng::Quat rotation = t->Rotation();
    const eng::Vec3 scale = t->LossyScale();
    for (const eng::HullPtr& piece : newHulls) {
        eng::AssetPtr<eng::Mesh> mesh = eng::Mesh::Create(piece->ToMeshData());
        eng::SceneObject* clone = eng::Instantiate(self, position, rotation, nullptr);
        // The clone has no parent, so the world scale becomes its local scale: a local 3 under a
        // parent of 2 gives 6.
        clone->GetTransform()->SetLocalScale(scale);
        if (eng::MeshFilter* filter = clone->GetComponent<eng::MeshFilter>()) filter->SetMesh(mesh);
        // The piece cuts its own part next time, not the whole block again.
        if (ShatterObj* own = clone->GetComponent<ShatterObj>()) {
            own->hull = piece;
            own->center = mesh->GetBounds().center;
        }
        if (PostSplit) {
            PostSplit(clone);
            // Set after the callback, so children the callback added get the layer too. Without a
            // callback the piece keeps its layer and has no time limit.
            StaticUtils::SetLayerIncludeChild(clone, kPieceLayer);
            eng::Destroy(clone, kPieceLife);
        }
        result.push_back(clone);
    }
    return result;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ShatterObj)
