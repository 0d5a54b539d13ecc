#pragma once
// The resource loader: everything under assets/Resources, loaded by path without
// extension ("Prefabs/Protagonist", "OfficialJson", "Audio/click"), cached for the
// life of the World.
//
// Ownership: the Resources object owns every template and asset it returns; they
// stay valid until the World ends or until UnloadUnusedAssets frees them once
// nothing refers to them. Callers keep Refs (or AssetPtrs), never raw pointers
// across frames: only those count as uses.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/unload_report.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/json/json.h"

namespace eng {

class SceneObject;
class World;

using Bytes = std::vector<uint8_t>;

class Resources {
public:
    Resources();
    ~Resources();

    /// The current world's loader.
    static Resources& Get();

    /// Folders searched in order: the platform's asset roots (AssetFiles, which
    /// reads every resource file). Default: $CORVELLE_RESOURCES, then
    /// assets/Resources beside the executable's build tree, then the source tree's.
    static void SetSearchRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& SearchRoots();

    /// Whether every World of the process reads each resource file once: where a
    /// path resolves to, the file's bytes and its parsed JSON are then kept, read
    /// only, for all of them (each World still builds its own templates and assets
    /// from them, so what one World changes no other sees). Off by default: each
    /// World reads the files afresh, so a program that changes resource files while
    /// it runs sees the change. A program that builds World after World of the same
    /// files (the automatic player) turns it on. Overrides come first either way.
    /// One thread: the store is not locked.
    static void ShareFilesAcrossWorlds(bool share);

    /// The file for a path: the path itself, or with one of the known extensions.
    std::optional<std::string> ResolveFile(std::string_view path,
                                           std::initializer_list<const char*> extensions = {}) const;

    /// Raw bytes of "path", "path.bytes", "path.txt" or "path.json".
    std::optional<Bytes> LoadBytes(std::string_view path);
    std::optional<std::string> LoadText(std::string_view path);
    /// Parsed "path.json" (cached); null when missing or malformed (logged).
    const Json* LoadJson(std::string_view path);

    /// Template of "path.json" (cached); null when missing or malformed (logged).
    SceneObject* LoadPrefab(std::string_view path);

    /// A settings asset of registered type T read from "path.json"; null if absent.
    template <class T>
    T* LoadAsset(std::string_view path) {
        return dynamic_cast<T*>(LoadAssetOfType(path, T::kTypeName, [] { return std::unique_ptr<Object>(new T()); }));
    }
    Object* LoadAssetOfType(std::string_view path, std::string_view typeName,
                            std::function<std::unique_ptr<Object>()> make);
    /// Keeps an object made in code (a default settings asset) alive like a loaded one.
    Object* Adopt(std::unique_ptr<Object> object);

    /// Any asset for a path accepted by `accepts`: templates, then registered loaders.
    Object* LoadAny(std::string_view path, bool (*accepts)(Object*));
    /// The resource path an asset was loaded from ("" for objects not loaded here).
    std::string PathOf(const Object* object) const;

    /// A loader for a kind of asset (textures, materials, clips, meshes...).
    using Loader = std::function<std::unique_ptr<Object>(Resources&, const std::string& path)>;
    /// Whether UnloadUnusedAssets may free a kind's assets: only kinds whose users
    /// hold them through Ref or AssetPtr (a raw pointer kept by a player would dangle).
    enum class UnloadPolicy { Keep, WhenUnused };
    static void RegisterLoader(std::string kind, Loader loader, UnloadPolicy policy = UnloadPolicy::Keep);

    /// Frees every cached template and every cached asset of an unloadable kind
    /// that nothing refers to any more, and the parsed JSON files (they are only
    /// read while loading). A template is in use while a Ref from outside its own
    /// tree points at any of its nodes or components; an asset while a Ref or an
    /// AssetPtr holds it. Freeing runs until nothing more frees, so a template that
    /// alone held a material frees the material too. Settings assets, adopted
    /// objects and kinds registered with Keep (audio, animation clips) stay.
    /// A freed path loads afresh from its file on the next use. Call it between
    /// frames or from World::UnloadUnusedAssets, never while a caller holds a raw
    /// pointer it got from here.
    UnloadReport UnloadUnusedAssets();
    /// Whether a template or an asset for `path` is cached (tests, diagnostics).
    bool IsCached(std::string_view path) const;

    /// Tests: serve `bytes` for `path`, or hide it (nullopt) as if missing.
    void SetOverride(std::string path, std::optional<Bytes> bytes);
    void ClearOverrides();

    /// Templates built while loading a prefab; owned here.
    std::vector<std::unique_ptr<SceneObject>>& TemplateStorage() { return templateNodes_; }

private:
    std::optional<Bytes> ReadFile(const std::string& file) const;
    static std::optional<std::string> FindFile(std::string_view path, std::initializer_list<const char*> extensions);

    std::map<std::string, std::optional<Bytes>, std::less<>> overrides_;
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> jsonCache_;
    std::map<std::string, SceneObject*, std::less<>> prefabCache_;
    std::map<std::string, Object*, std::less<>> assetCache_;
    std::vector<std::unique_ptr<SceneObject>> templateNodes_;
    std::vector<std::unique_ptr<Object>> ownedAssets_;
    std::unordered_map<const Object*, std::string> pathOf_;
    std::unordered_set<const Object*> unloadable_;
};

}  // namespace eng
