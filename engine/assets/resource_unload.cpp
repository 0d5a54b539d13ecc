// Resources::UnloadUnusedAssets: frees cached templates and assets that nothing
// refers to any more.
//
// Every Ref and every borrowing AssetPtr shares its target's life token, so the
// token's use count, less the object's own share, is the number of handles that
// point at the object. For an asset that is the whole answer. A template tree also
// refers to itself (a component's Ref to a child of the same template), so its
// handles from inside the tree are counted through the reflected fields and left
// out: only a handle from outside keeps the tree.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace eng {
namespace {

long HandlesTo(const Object* object) {
    // The object's own share of its token is not a use.
    return static_cast<long>(object->Token().use_count()) - 1;
}

void CollectTree(SceneObject* node, std::vector<SceneObject*>& nodes) {
    nodes.push_back(node);
    for (Transform* child : node->GetTransform()->Children()) CollectTree(child->GetSceneObject(), nodes);
}

struct InternalCount {
    const std::unordered_set<const Object*>* members;
    std::unordered_map<const Object*, long>* counts;
};

void CountIfInternal(const Object* target, void* context) {
    auto* c = static_cast<InternalCount*>(context);
    if (c->members->count(target)) ++(*c->counts)[target];
}

/// True when a handle from outside the tree points at one of its nodes or components.
bool TemplateInUse(const std::vector<SceneObject*>& nodes) {
    std::unordered_set<const Object*> members;
    for (SceneObject* node : nodes) {
        members.insert(node);
        for (const auto& c : node->Components()) members.insert(c.get());
    }
    std::unordered_map<const Object*, long> internal;
    InternalCount context{&members, &internal};
    for (SceneObject* node : nodes) {
        for (const auto& c : node->Components()) {
            Reflector r;
            c->Reflect(r);
            for (const auto& f : r.fields) {
                if (f.ops->forEachRef) f.ops->forEachRef(f.ptr, &CountIfInternal, &context);
            }
        }
    }
    for (const Object* member : members) {
        auto it = internal.find(member);
        const long inside = it == internal.end() ? 0 : it->second;
        if (HandlesTo(member) > inside) return true;
    }
    return false;
}

}  // namespace

UnloadReport Resources::UnloadUnusedAssets() {
    UnloadReport report;
    report.documents = jsonCache_.size();
    jsonCache_.clear();

    // A freed template may have been the last user of another template or of an
    // asset: go round until a pass frees nothing.
    for (bool freedSome = true; freedSome;) {
        freedSome = false;

        std::unordered_set<const SceneObject*> doomedNodes;
        for (auto it = prefabCache_.begin(); it != prefabCache_.end();) {
            SceneObject* root = it->second;
            std::vector<SceneObject*> nodes;
            if (root) CollectTree(root, nodes);
            if (!root || TemplateInUse(nodes)) {
                ++it;
                continue;
            }
            doomedNodes.insert(nodes.begin(), nodes.end());
            pathOf_.erase(root);
            it = prefabCache_.erase(it);
            ++report.templates;
        }
        if (!doomedNodes.empty()) {
            std::erase_if(templateNodes_,
                          [&](const std::unique_ptr<SceneObject>& n) { return doomedNodes.count(n.get()) > 0; });
            freedSome = true;
        }

        std::unordered_set<const Object*> doomedAssets;
        for (auto it = assetCache_.begin(); it != assetCache_.end();) {
            Object* asset = it->second;
            if (!asset || !unloadable_.count(asset) || HandlesTo(asset) > 0) {
                ++it;
                continue;
            }
            doomedAssets.insert(asset);
            unloadable_.erase(asset);
            pathOf_.erase(asset);
            it = assetCache_.erase(it);
            ++report.assets;
        }
        if (!doomedAssets.empty()) {
            std::erase_if(ownedAssets_,
                          [&](const std::unique_ptr<Object>& o) { return doomedAssets.count(o.get()) > 0; });
            freedSome = true;
        }
    }
    return report;
}

bool Resources::IsCached(std::string_view path) const {
    if (auto it = prefabCache_.find(path); it != prefabCache_.end() && it->second) return true;
    for (const auto& [key, asset] : assetCache_) {
        auto p = pathOf_.find(asset);
        if (p != pathOf_.end() && p->second == path) return true;
    }
    return false;
}

}  // namespace eng
