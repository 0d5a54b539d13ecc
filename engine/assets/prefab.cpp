/*
 * Builds trees of scene objects from JSON, clones existing trees and writes the current World out
 * as JSON. Building and cloning first make detached nodes owned by a list, so that a failed JSON
 * build can be dropped whole. Templates stay in the storage of Resources; live trees are
 * registered with the World, given their parent and activated last. References inside a clone are
 * pointed at the copies in a second pass, once every node exists. Components are read, copied and
 * dumped through their reflected fields.
 */
#include "engine/assets/prefab.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace eng {

// Builds detached trees (no world) that are then either kept as templates or
// adopted by the world. Friend of SceneObject through World's internals.
class TreeBuilder : public RefResolver {
public:
    // The list is borrowed and must outlive the builder; it owns the nodes, and the pointers
    // handed out are only views of them.
    explicit TreeBuilder(std::vector<std::unique_ptr<SceneObject>>& storage) : storage_(storage) {}

    SceneObject* NewNode(std::string name, std::unique_ptr<Transform> transform) {
        auto* obj = World::NewDetachedObject(std::move(name), std::move(transform));
        storage_.emplace_back(obj);
        return obj;
    }

    // Makes the node, or builds its base prefab, then applies the node's own keys on top and
    // recurses into its children. Children listed here are added to those of the base, not matched
    // with them by name. A null result refuses the whole tree; the caller drops the nodes already
    // made.
    SceneObject* Build(const Json& node, Transform* parent, std::string* error, int depth = 0) {
        // Depth counts child levels and prefab steps alike, so a prefab that names itself ends in
        // an error instead of endless recursion. The root has depth 0 and depth 64 still passes.
        if (depth > 64) return Fail(error, "prefab nesting deeper than 64 levels");
        if (!node.is_object()) return Fail(error, "a node must be a JSON object");
        SceneObject* obj = nullptr;
        if (node.contains("prefab") && node["prefab"].is_string()) {
            std::string path = node["prefab"].get<std::string>();
            const Json* base = Resources::Get().LoadJson(path);
            if (!base) return Fail(error, "missing prefab " + path);
            // The base tree's references are relative to the base root.
            SceneObject* savedRoot = root_;
            // Cleared so that the first node made for the base becomes its root.
            root_ = nullptr;
            obj = Build(*base, parent, error, depth + 1);
            root_ = savedRoot;
            if (!obj) return nullptr;
            if (!root_) root_ = obj;
        } else {
            std::unique_ptr<Transform> transform;
            // The kind of transform is fixed when a node is made, so it is chosen here. A rect key
            // beside a prefab key only changes fields of the transform the base already has.
            if (node.contains("rect")) {
                auto c = TypeRegistry::CreateComponent("RectTransform");
                transform.reset(dynamic_cast<Transform*>(c.release()));
                if (!transform) return Fail(error, "RectTransform is not available");
            }
            obj = NewNode(JsonStringOr(node, "name", "New Object"), std::move(transform));
            if (!root_) root_ = obj;
            if (parent) obj->GetTransform()->SetParent(parent, false);
        }
        // Matters for a node built from a prefab, which has the base's name up to here.
        if (node.contains("name") && node["name"].is_string()) obj->SetName(node["name"].get<std::string>());
        if (node.contains("tag") && node["tag"].is_string()) obj->SetTag(node["tag"].get<std::string>());
        // An integer outside 0 to 31, such as 32, refuses the tree; a layer of another JSON type,
        // such as 3.5, is skipped.
        if (node.contains("layer") && node["layer"].is_number_integer()) {
            const std::optional<int> layer = WholeNumber<int>(node["layer"]);
            if (!layer || *layer < 0 || *layer > 31) return Fail(error, "layer out of range in " + obj->Name());
            obj->SetLayer(*layer);
        }
        if (node.contains("active") && node["active"].is_boolean()) obj->SetActive(node["active"].get<bool>());
        Transform* t = obj->GetTransform();
        if (node.contains("transform")) ReadTransform(*t, node["transform"]);
        if (node.contains("rect")) {
            // A value of the wrong shape (a colour that is no colour) refuses the tree.
            try {
                ReadReflected(*t, node["rect"], this);
            } catch (const std::exception& e) {
                return Fail(error, "the rect of " + obj->Name() + ": " + e.what());
            }
            // Reflection wrote the fields directly, so the transform has to be told that they
            // changed.
            t->OnFieldsChanged();
        }
        if (node.contains("components")) {
            for (const auto& cj : node["components"]) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    return Fail(error, "component without a type in " + obj->Name());
                }
                std::string type = cj["type"].get<std::string>();
                Component* c = nullptr;
                // A component named again (from a base prefab) is overridden, not added twice.
                if (cj.contains("override") && cj["override"].is_boolean() && cj["override"].get<bool>()) {
                    // The search has no early exit: with several components of this type the last
                    // one is overridden. With none, a new one is added below.
                    for (auto& existing : obj->Components())
                        if (type == existing->TypeName()) c = existing.get();
                }
                if (!c) {
                    auto made = TypeRegistry::CreateComponent(type);
                    if (!made) {
                        // An unknown type costs only this component and the tree is still built,
                        // whereas fields that cannot be read refuse the tree.
                        Log::Error("unknown component type " + type + " in " + obj->Name());
                        continue;
                    }
                    c = obj->AddComponent(std::move(made));
                }
                try {
                    ReadReflected(*c, cj, this);
                } catch (const std::exception& e) {
                    return Fail(error, type + " of " + obj->Name() + ": " + e.what());
                }
            }
        }
        if (node.contains("children")) {
            for (const auto& child : node["children"]) {
                if (!Build(child, t, error, depth + 1)) return nullptr;
            }
        }
        return obj;
    }

    // Turns a JSON reference into an object that `accepts` approves. An "asset" key goes straight
    // to Resources; a string or a "path" key is looked up from the root, so "Panel/Title" means
    // the node Title under the root's child Panel.
    Object* Resolve(const Json& value, bool (*accepts)(Object*)) override {
        if (value.is_object() && value.contains("asset") && value["asset"].is_string()) {
            return Resources::Get().LoadAny(value["asset"].get<std::string>(), accepts);
        }
        std::string path;
        if (value.is_string()) path = value.get<std::string>();
        else if (value.is_object() && value.contains("path") && value["path"].is_string())
            path = value["path"].get<std::string>();
        else return nullptr;
        // No node has been made yet, so there is nothing a path could start from.
        if (!root_) return nullptr;
        Transform* t = (path.empty() || path == ".") ? root_->GetTransform() : root_->GetTransform()->Find(path);
        if (!t) {
            // Not a node of this tree: maybe a resource path.
            if (value.is_string()) return Resources::Get().LoadAny(path, accepts);
            return nullptr;
        }
        // The node itself is offered first, then its components in order. Of two components that
        // would both fit, a path reaches only the first.
        SceneObject* so = t->GetSceneObject();
        if (accepts(so)) return so;
        for (auto& c : so->Components())
            if (accepts(c.get())) return c.get();
        return nullptr;
    }

    // The node that paths start from: the first one made in the tree, or in the base prefab while
    // that is being built.
    SceneObject* root_ = nullptr;

private:
    // Returns null so that Build can report and leave in one statement; `error` may be null when
    // the caller wants no message.
    static SceneObject* Fail(std::string* error, std::string message) {
        if (error) *error = std::move(message);
        return nullptr;
    }
    // Absent keys leave their values alone, so a node over a base prefab that gives only a
    // position keeps the base's rotation and scale.
    static void ReadTransform(Transform& t, const Json& j) {
        if (!j.is_object()) return;
        if (j.contains("position")) t.SetLocalPosition(j["position"].get<Vec3>());
        if (j.contains("rotation")) t.SetLocalRotation(j["rotation"].get<Quat>());
        if (j.contains("scale")) t.SetLocalScale(j["scale"].get<Vec3>());
    }
    std::vector<std::unique_ptr<SceneObject>>& storage_;
};

SceneObject* BuildTemplate(const Json& node, std::string* error) {
    auto& storage = Resources::Get().TemplateStorage();
    size_t before = storage.size();
    TreeBuilder builder(storage);
    SceneObject* root = builder.Build(node, nullptr, error);
    if (!root) {
        // The storage is shared with earlier templates, so only the nodes added since `before` are
        // destroyed: with 10 nodes at the start and 3 added, it goes back to 10.
        storage.resize(before);
        return nullptr;
    }
    builder.RunDeferred();
    return root;
}

// Builds without the parent, so a refused tree never touches the live scene; the partial nodes die
// with the local list. Needs a current World.
SceneObject* BuildLive(const Json& node, Transform* parent, std::string* error) {
    std::vector<std::unique_ptr<SceneObject>> nodes;
    TreeBuilder builder(nodes);
    SceneObject* root = builder.Build(node, nullptr, error);
    if (!root) return nullptr;
    builder.RunDeferred();
    World* world = World::Current();
    // Ownership passes from the list to the World. Activation waits until the whole tree is
    // registered and under its parent.
    for (auto& n : nodes) world->Register(n.release());
    if (parent) root->GetTransform()->SetParent(parent, false);
    world->Activate(root);
    return root;
}

// ---- cloning -----------------------------------------------------------------

namespace {

// One clone's working lists, reused for every component of it: a field list
// built afresh per component cost a few heap blocks each, dozens per object.
struct CloneScratch {
    // Two lists, because a copy needs the fields of both sides at once; the remap pass later
    // reuses `dst`.
    Reflector dst, src;
};

// Pairs fields by index, which relies on both components being of one type whose Reflect lists the
// same fields in the same order each time. Copied references still point into the original tree
// until CloneDetached remaps them.
void CopyFields(Component& dst, Component& src, CloneScratch& scratch) {
    Reflector& a = scratch.dst;
    Reflector& b = scratch.src;
    a.fields.clear();
    b.fields.clear();
    dst.Reflect(a);
    src.Reflect(b);
    for (size_t i = 0; i < a.fields.size() && i < b.fields.size(); ++i)
        a.fields[i].ops->copy(a.fields[i].ptr, b.fields[i].ptr);
}

// Copies one node and its subtree. Each original and its copy go into `map`, and each copied
// component into `cloned`, for the remap pass.
SceneObject* CloneNode(const SceneObject* src, std::vector<std::unique_ptr<SceneObject>>& storage, RemapTable& map,
                       std::vector<Component*>& cloned, CloneScratch& scratch) {
    Transform* srcT = src->GetTransform();
    std::unique_ptr<Transform> t;
    // A plain Transform is left to NewDetachedObject; another kind must be created by name, or the
    // copy would lose its extra fields.
    if (std::string_view(srcT->TypeName()) != "Transform") {
        auto c = TypeRegistry::CreateComponent(srcT->TypeName());
        t.reset(dynamic_cast<Transform*>(c.release()));
    }
    SceneObject* dst = World::NewDetachedObject(src->Name(), std::move(t));
    storage.emplace_back(dst);
    dst->SetTag(src->Tag());
    dst->SetLayer(src->Layer());
    dst->SetActive(src->ActiveSelf());
    Transform* dstT = dst->GetTransform();
    CopyFields(*dstT, *srcT, scratch);
    // Node and transform get an entry each, since a field may refer to either.
    map[src] = dst;
    map[srcT] = dstT;
    cloned.push_back(dstT);
    for (auto& c : src->Components()) {
        // The transform was copied above. Components being destroyed are left out, as are such
        // children below.
        if (c.get() == srcT || c->IsDestroying()) continue;
        auto made = TypeRegistry::CreateComponent(c->TypeName());
        if (!made) {
            Log::Error(std::string("cannot clone unregistered component ") + c->TypeName() + " of " + src->Name());
            continue;
        }
        // Fields and enabled state are in place before the component joins its object.
        CopyFields(*made, *c, scratch);
        made->SetEnabled(c->IsEnabled());
        Component* nc = dst->AddComponent(std::move(made));
        map[c.get()] = nc;
        cloned.push_back(nc);
    }
    for (Transform* child : srcT->Children()) {
        if (child->GetSceneObject()->IsDestroying()) continue;
        SceneObject* cc = CloneNode(child->GetSceneObject(), storage, map, cloned, scratch);
        // The local values were copied already, so they are kept as they are under the new parent.
        cc->GetTransform()->SetParent(dstT, false);
    }
    return dst;
}

SceneObject* CloneDetached(const SceneObject* original, std::vector<std::unique_ptr<SceneObject>>& nodes) {
    RemapTable map;
    std::vector<Component*> cloned;
    CloneScratch scratch;
    SceneObject* root = CloneNode(original, nodes, map, cloned, scratch);
    Reflector& r = scratch.dst;
    // Runs only after the whole tree is copied, because a field may refer to a node cloned later,
    // such as a next sibling. Fields without a remap operation hold no reference to change.
    for (Component* c : cloned) {
        r.fields.clear();
        c->Reflect(r);
        for (const auto& f : r.fields)
            if (f.ops->remap) f.ops->remap(f.ptr, map);
        // Called after remapping, so the transform reacts to its final fields.
        if (auto* t = dynamic_cast<Transform*>(c)) t->OnFieldsChanged();
    }
    // Only the root is renamed: "Ball" becomes "Ball(Clone)", and a clone of that
    // "Ball(Clone)(Clone)".
    root->SetName(original->Name() + "(Clone)");
    return root;
}

}  // namespace

// The original is only read, so it may be a template or a live object; null gives null. The copy
// gets its parent before it is activated.
SceneObject* Instantiate(const SceneObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) return nullptr;
    std::vector<std::unique_ptr<SceneObject>> nodes;
    SceneObject* root = CloneDetached(original, nodes);
    World* world = World::Current();
    for (auto& n : nodes) world->Register(n.release());
    if (parent) root->GetTransform()->SetParent(parent, worldPositionStays);
    world->Activate(root);
    return root;
}

SceneObject* Instantiate(const SceneObject* original, const Vec3& position, const Quat& rotation, Transform* parent) {
    if (!original) return nullptr;
    std::vector<std::unique_ptr<SceneObject>> nodes;
    SceneObject* root = CloneDetached(original, nodes);
    World* world = World::Current();
    for (auto& n : nodes) world->Register(n.release());
    if (parent) root->GetTransform()->SetParent(parent, false);
    // Set after parenting, so that joining the parent cannot alter the given pose, and before
    // activation, so the object starts there.
    root->GetTransform()->SetPositionAndRotation(position, rotation);
    world->Activate(root);
    return root;
}

// ---- dump ----------------------------------------------------------------------

namespace {

// Walks up to the root and puts each name in front, as in "Canvas/Panel/Title". Siblings with the
// same name share one path.
std::string NodePath(const SceneObject* o) {
    std::string path = o->Name();
    for (Transform* p = o->GetTransform()->Parent(); p; p = p->Parent())
        path = p->GetSceneObject()->Name() + "/" + path;
    return path;
}

class DumpRefWriter : public RefWriter {
public:
    Json Write(const Object* object) const override {
        if (auto* so = dynamic_cast<const SceneObject*>(object)) {
            // A template lives in no scene, so it is named by its asset path instead of a node
            // path.
            if (so->IsTemplate()) return Json{{"asset", Resources::Get().PathOf(so)}};
            return Json{{"path", NodePath(so)}};
        }
        if (auto* c = dynamic_cast<const Component*>(object)) {
            const SceneObject* so2 = c->GetSceneObject();
            if (so2->IsTemplate()) return Json{{"asset", Resources::Get().PathOf(so2)}, {"type", c->TypeName()}};
            return Json{{"path", NodePath(so2)}, {"type", c->TypeName()}};
        }
        // What is neither a node nor a component is named by its asset path; an object without one
        // leaves only its type.
        std::string path = Resources::Get().PathOf(object);
        if (!path.empty()) return Json{{"asset", path}};
        return Json{{"type", object->TypeName()}};
    }
};

}  // namespace

// Writes a node and, by recursion, its subtree. Inactive nodes are written too, with their own
// state and the state in the hierarchy kept apart.
Json DumpObject(const SceneObject* o) {
    DumpRefWriter writer;
    Json j;
    const Transform* t = o->GetTransform();
    j["name"] = o->Name();
    j["active"] = o->ActiveSelf();
    j["activeInHierarchy"] = o->ActiveInHierarchy();
    j["layer"] = o->Layer();
    j["tag"] = o->Tag();
    j["position"] = t->Position();
    j["rotation"] = t->EulerAngles();
    j["scale"] = t->LossyScale();
    j["localPosition"] = t->LocalPosition();
    j["localRotation"] = t->LocalEulerAngles();
    j["localScale"] = t->LocalScale();
    Json comps = Json::array();
    for (auto& c : o->Components()) {
        // A plain Transform is fully described by the values above; another kind, such as
        // RectTransform, is listed for its extra fields.
        if (c.get() == t && std::string_view(t->TypeName()) == "Transform") continue;
        Json cj = WriteReflected(*c, &writer);
        // Set after the reflected fields, so these two win over a field of the same name.
        cj["type"] = c->TypeName();
        cj["enabled"] = c->IsEnabled();
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    for (Transform* child : t->Children()) children.push_back(DumpObject(child->GetSceneObject()));
    j["children"] = std::move(children);
    return j;
}

// Reads the current World, so a caller with several must make the right one current first, as
// AppRun::Finish does.
Json DumpWorld() {
    World* w = World::Current();
    Json j;
    j["scene"] = w->SceneName();
    j["frame"] = w->GetClock().frameCount;
    j["time"] = w->GetClock().time;
    Json roots = Json::array();
    for (SceneObject* r : w->Roots()) roots.push_back(DumpObject(r));
    j["objects"] = std::move(roots);
    return j;
}

}  // namespace eng
