/*
 * Resolves a reflected asset field to an object and writes one back as JSON, both by path through
 * the current World's Resources.
 */
#include "engine/render/asset_ptr.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng::detail {

Object* LoadAssetField(const Json& value, bool (*accepts)(Object*), const char* typeName) {
    std::string path;
    if (value.is_string()) path = value.get<std::string>();
    else if (value.is_object() && value.contains("asset") && value["asset"].is_string())
        path = value["asset"].get<std::string>();
    // An object without a string "asset" also ends here, so the {"type": ...} form written below
    // reads back as null with no error logged.
    if (path.empty() || !World::Current()) return nullptr;
    Object* o = Resources::Get().LoadAny(path, accepts);
    if (!o) Log::Error(std::string("missing ") + typeName + " " + path);
    return o;
}

Json AssetFieldJson(const Object* asset) {
    std::string path = World::Current() ? Resources::Get().PathOf(asset) : std::string();
    if (!path.empty()) return Json{{"asset", path}};
    return Json{{"type", asset->TypeName()}};
}

}  // namespace eng::detail
