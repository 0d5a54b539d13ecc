/*
 * Cuts the object's mesh but lets the object live on as the largest piece, while each smaller
 * piece becomes a new scene object. Split gets the hulls from CutByPlanes and passes them to
 * CreateNewSceneObjects, which builds and measures the meshes before it hands them out. Once the
 * remainder is low enough, it is set falling as well.
 */
#include "game/world/objects/subsection.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/ui/static_utils.h"
#include "game/world/play_events.h"

namespace game {

void Subsection::Split(std::span<const eng::SplitPlane> planes) {
    std::vector<eng::HullPtr> pieces = CutByPlanes(planes);
    if (pieces.empty()) return;
    // A single hull means the planes divided nothing, so no cut is noted.
    if (pieces.size() > 1) PlayEvents::Note(PlayEvent::DeathLineCut);
    CreateNewSceneObjects(pieces);
    generation -= 1;
}

std::vector<eng::SceneObject*> Subsection::CreateNewSceneObjects(const std::vector<eng::HullPtr>& newHulls) {
    std::vector<eng::AssetPtr<eng::Mesh>> meshes;
    std::vector<float> volumes;
    meshes.reserve(newHulls.size());
    volumes.reserve(newHulls.size());
    float largest = 0;
    // The largest has to be known before any object is made, hence a separate pass. Size is the
    // volume of the bounding box, not of the solid: a slanted sliver can count for more than it
    // fills.
    for (const eng::HullPtr& piece : newHulls) {
        meshes.push_back(eng::Mesh::Create(piece->ToMeshData()));
        const eng::Vec3 size = meshes.back()->GetBounds().Size();
        volumes.push_back(size.x * size.y * size.z);
        if (volumes.back() > largest) largest = volumes.back();
    }

    eng::SceneObject* self = GetSceneObject();
    eng::Transform* t = GetTransform();
    eng::MeshRenderer* ownRenderer = self->GetComponent<eng::MeshRenderer>();
    std::vector<eng::SceneObject*> result;
    result.reserve(newHulls.size());
    for (size_t i = 0; i < newHulls.size(); ++i) {
        if (volumes[i] != largest) {
            eng::SceneObject* piece = eng::SceneObject::Create(self->Name());
            piece->AddComponent<eng::MeshFilter>()->SetMesh(meshes[i]);
            auto* renderer = piece->AddComponent<eng::MeshRenderer>();
            if (ownRenderer && ownRenderer->SharedMaterial()) renderer->SetSharedMaterial(ownRenderer->materials[0]);
            StaticUtils::SetLayerIncludeChild(piece, kPieceLayer);
            eng::Transform* pt = piece->GetTransform();
            pt->SetPosition(t->Position());
            pt->SetLocalScale(t->LocalScale());
            pt->SetRotation(t->Rotation());
            if (PostSplit) PostSplit(piece);
            // Set again because the callback may have changed the layer or added children.
            StaticUtils::SetLayerIncludeChild(piece, kPieceLayer);
            result.push_back(piece);
        } else {
            if (eng::MeshFilter* filter = self->GetComponent<eng::MeshFilter>()) filter->SetMesh(meshes[i]);
            // The next cut works on hull, so it must match the mesh now shown, or the parts
            // already cut off would come back.
            hull = newHulls[i];
            // Mesh bounds are unscaled: a mesh 0.5 high under a y scale of 2 counts as 1. At or
            // below kDropHeight the remainder turns dynamic and joins the pieces' layer.
            const double height = static_cast<double>(meshes[i]->GetBounds().Size().y * t->LocalScale().y);
            if (height <= kDropHeight) {
                if (eng::Rigidbody* body = self->GetComponent<eng::Rigidbody>()) {
                    body->SetKinematic(false);
                    body->SetUseGravity(true);
                }
                self->SetLayer(kPieceLayer);
            }
            result.push_back(self);
        }
    }
    return result;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Subsection)
