/*
 * Turns resource paths into parsed JSON, prefab templates and assets, and caches the results per
 * World. LoadBytes and LoadJson ask the overrides first, then resolve a file and read it;
 * LoadPrefab and LoadAssetOfType build objects from that JSON, and LoadAny chooses between
 * templates and registered loaders. The path caches hold plain pointers, while ownedAssets_ and
 * the template storage own the objects. Loaders and the optional shared file store belong to the
 * process and outlive a World, so a loader must be registered before the LoadAny call that needs
 * it.
 */
#include "engine/assets/resources.h"

#include "engine/assets/prefab.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/files/asset_files.h"

namespace eng {

namespace {

// The kind becomes the prefix of the asset cache key, and the policy decides whether LoadAny
// enters the object in unloadable_.
struct RegisteredLoader {
    std::string kind;
    Resources::Loader load;
    Resources::UnloadPolicy policy;
};
struct Loaders {
    std::vector<RegisteredLoader> list;
};
// A function-local static is built on first call, so RegisterLoader works even from static
// initialisers of other source files, whatever their order.
Loaders& AllLoaders() {
    static Loaders l;
    return l;
}

// Resource files as every World of the process reads them, once sharing is on.
struct SharedFiles {
    bool on = false;
    // A stored nullopt records that the search found nothing, so a missing file is not searched
    // for again either.
    std::map<std::string, std::optional<std::string>, std::less<>> resolved;  // path and extensions -> file
    std::map<std::string, std::shared_ptr<const Bytes>, std::less<>> bytes;   // by file
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> json;     // by file
};
SharedFiles& Shared() {
    static SharedFiles shared;
    return shared;
}

// Resolves {"asset": path} references of settings assets to templates and assets.
class AssetResolver : public RefResolver {
public:
    explicit AssetResolver(Resources& r) : res_(r) {}
    // A bare string counts as the path itself, so "A/B" and {"asset": "A/B"} end in the same
    // LoadAny call. An empty path gives null without a search.
    Object* Resolve(const Json& value, bool (*accepts)(Object*)) override {
        std::string path;
        if (value.is_string()) path = value.get<std::string>();
        else path = JsonStringOr(value, "asset", "");
        if (path.empty()) return nullptr;
        return res_.LoadAny(path, accepts);
    }

private:
    Resources& res_;
};

}  // namespace

Resources::Resources() = default;
Resources::~Resources() {
    // Templates reference each other only through Refs; order does not matter.
    ownedAssets_.clear();
    templateNodes_.clear();
}

Resources& Resources::Get() { return World::Current()->GetResources(); }

void Resources::SetSearchRoots(std::vector<std::string> roots) {
    AssetFiles::SetRoots(std::move(roots));
    // Only the lookups depend on the roots; bytes and JSON are keyed by the resolved file and
    // stay.
    Shared().resolved.clear();
}

void Resources::ShareFilesAcrossWorlds(bool share) {
    SharedFiles& shared = Shared();
    shared.on = share;
    // Switching off drops the store, but JSON a World has already loaded survives, because its
    // jsonCache_ shares ownership.
    if (share) return;
    shared.resolved.clear();
    shared.bytes.clear();
    shared.json.clear();
}
const std::vector<std::string>& Resources::SearchRoots() { return AssetFiles::Roots(); }

void Resources::RegisterLoader(std::string kind, Loader loader, UnloadPolicy policy) {
    AllLoaders().list.push_back({std::move(kind), std::move(loader), policy});
}

std::optional<std::string> Resources::ResolveFile(std::string_view path,
                                                  std::initializer_list<const char*> extensions) const {
    SharedFiles& shared = Shared();
    std::string key;
    if (shared.on) {
        key = std::string(path);
        // The extensions are part of the key because they change the answer: "a" with {".json"} is
        // kept as "a\n.json", apart from "a" looked up with LoadBytes' longer list.
        for (const char* ext : extensions) (key += '\n') += ext;
        if (auto it = shared.resolved.find(key); it != shared.resolved.end()) return it->second;
    }
    std::optional<std::string> found = FindFile(path, extensions);
    if (shared.on) shared.resolved.emplace(std::move(key), found);
    return found;
}

std::optional<std::string> Resources::FindFile(std::string_view path, std::initializer_list<const char*> extensions) {
    return AssetFiles::Find(path, extensions);
}

std::optional<Bytes> Resources::ReadFile(const std::string& file) const {
    SharedFiles& shared = Shared();
    if (shared.on) {
        if (auto it = shared.bytes.find(file); it != shared.bytes.end()) return *it->second;
    }
    Bytes data;
    std::string error;
    // A failed read is logged and not stored, so the next call tries the file again.
    if (!AssetFiles::Read(file, data, error)) {
        Log::Error(error);
        return std::nullopt;
    }
    if (shared.on) shared.bytes.emplace(file, std::make_shared<const Bytes>(data));
    return data;
}

void Resources::SetOverride(std::string path, std::optional<Bytes> bytes) {
    // Must come before the move below empties path. Only the parsed JSON is dropped: a template or
    // asset already built from it stays cached.
    jsonCache_.erase(path);
    overrides_[std::move(path)] = std::move(bytes);
}
void Resources::ClearOverrides() {
    overrides_.clear();
    jsonCache_.clear();
}

std::optional<Bytes> Resources::LoadBytes(std::string_view path) {
    // An override holding nullopt is returned as it is, which hides a real file of that path.
    if (auto it = overrides_.find(path); it != overrides_.end()) return it->second;
    auto file = ResolveFile(path, {".bytes", ".txt", ".json"});
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

const Json* Resources::LoadJson(std::string_view path) {
    if (auto it = jsonCache_.find(path); it != jsonCache_.end()) return it->second.get();
    SharedFiles& shared = Shared();
    std::optional<Bytes> bytes;
    std::optional<std::string> file;
    if (auto it = overrides_.find(path); it != overrides_.end()) {
        // With an override, file stays empty; the store step further down relies on this to keep
        // one World's override out of the JSON shared by all.
        bytes = it->second;
    } else if ((file = ResolveFile(path, {".json"}))) {
        if (shared.on) {
            if (auto kept = shared.json.find(*file); kept != shared.json.end()) {
                jsonCache_.emplace(std::string(path), kept->second);
                return kept->second.get();
            }
        }
        bytes = ReadFile(*file);
    }
    if (!bytes) return nullptr;
    std::string error;
    auto parsed = ParseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &error);
    if (!parsed) {
        Log::Error("resource " + std::string(path) + " is not valid JSON: " + error);
        return nullptr;
    }
    auto owned = std::make_shared<const Json>(std::move(*parsed));
    if (shared.on && file) shared.json.emplace(*file, owned);
    // Taken before owned is moved into the cache. The pointer lasts as long as some cache holds
    // the document, so callers should not keep it past an unload or a change of overrides.
    const Json* raw = owned.get();
    jsonCache_.emplace(std::string(path), std::move(owned));
    return raw;
}

SceneObject* Resources::LoadPrefab(std::string_view path) {
    if (auto it = prefabCache_.find(path); it != prefabCache_.end()) return it->second;
    const Json* json = LoadJson(path);
    if (!json) return nullptr;
    std::string error;
    // Cache a null first so a prefab that refers to itself does not recurse forever.
    prefabCache_[std::string(path)] = nullptr;
    SceneObject* root = BuildTemplate(*json, &error);
    if (!root) {
        Log::Error("prefab " + std::string(path) + ": " + error);
        // Removes the placeholder, so a later call tries again instead of finding a cached null.
        prefabCache_.erase(std::string(path));
        return nullptr;
    }
    prefabCache_[std::string(path)] = root;
    pathOf_[root] = std::string(path);
    return root;
}

Object* Resources::LoadAssetOfType(std::string_view path, std::string_view typeName,
                                   std::function<std::unique_ptr<Object>()> make) {
    // The type is part of the key, so one file can back assets of two types, each cached
    // separately.
    std::string key = std::string(typeName) + ":" + std::string(path);
    if (auto it = assetCache_.find(key); it != assetCache_.end()) return it->second;
    const Json* json = LoadJson(path);
    if (!json) return nullptr;
    std::unique_ptr<Object> obj = make();
    Reflector r;
    if (auto* reflectable = dynamic_cast<ReflectableObject*>(obj.get())) {
        AssetResolver resolver(*this);
        reflectable->Reflect(r);
        try {
            for (const auto& f : r.fields) {
                auto it = json->find(f.name);
                // Fields missing from the JSON keep the value make() gave them.
                if (it != json->end()) f.ops->fromJson(f.ptr, *it, &resolver);
            }
        } catch (const std::exception& e) {
            // A value of the wrong shape (a colour that is no colour): the asset is refused.
            Log::Error("asset " + std::string(path) + ": " + e.what());
            return nullptr;
        }
        resolver.RunDeferred();
    }
    Object* raw = obj.get();
    ownedAssets_.push_back(std::move(obj));
    assetCache_[key] = raw;
    pathOf_[raw] = std::string(path);
    return raw;
}

// Adopted objects get no cache entry and no path: PathOf gives "" for them, and
// UnloadUnusedAssets, which walks the caches, leaves them alone.
Object* Resources::Adopt(std::unique_ptr<Object> object) {
    Object* raw = object.get();
    ownedAssets_.push_back(std::move(object));
    return raw;
}

Object* Resources::LoadAny(std::string_view path, bool (*accepts)(Object*)) {
    // Templates first: most references are to prefabs.
    std::string p(path);
    // Matches by path instead of key, so it also finds settings assets that LoadAssetOfType cached
    // under a type name.
    for (auto& [key, obj] : assetCache_) {
        if (pathOf_.count(obj) && pathOf_[obj] == p && accepts(obj)) return obj;
    }
    if (auto file = ResolveFile(path, {".json"}); file && file->ends_with(".json")) {
        const Json* json = LoadJson(path);
        // An "assetType" member marks a settings file, which must not be built as a scene tree.
        bool isPrefab = json && json->is_object() && !json->contains("assetType");
        if (isPrefab) {
            if (SceneObject* t = LoadPrefab(path)) {
                if (accepts(t)) return t;
                // The reference may want a component; only those on the template's root are tried,
                // not those of its children.
                for (auto& c : t->Components())
                    if (accepts(c.get())) return c.get();
            }
        }
    }
    for (auto& loader : AllLoaders().list) {
        std::string key = loader.kind + ":" + p;
        if (auto it = assetCache_.find(key); it != assetCache_.end()) {
            if (it->second && accepts(it->second)) return it->second;
            // This kind is already loaded for the path but does not fit; another kind may.
            continue;
        }
        std::unique_ptr<Object> obj = loader.load(*this, p);
        if (!obj) continue;
        Object* raw = obj.get();
        ownedAssets_.push_back(std::move(obj));
        assetCache_[key] = raw;
        pathOf_[raw] = p;
        // Cached even when accepts refuses it below, so a later request for this kind does not
        // load it twice.
        if (loader.policy == UnloadPolicy::WhenUnused) unloadable_.insert(raw);
        if (accepts(raw)) return raw;
    }
    return nullptr;
}

std::string Resources::PathOf(const Object* object) const {
    // Only template roots and cached assets are entered, so a component or child of a template
    // gives "".
    auto it = pathOf_.find(object);
    return it == pathOf_.end() ? std::string() : it->second;
}

}  // namespace eng
