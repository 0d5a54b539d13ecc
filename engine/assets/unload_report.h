#pragma once
// What one unload of unused assets freed (Resources::UnloadUnusedAssets,
// World::UnloadUnusedAssets).

#include <cstddef>

namespace eng {

struct UnloadReport {
    size_t templates = 0;  ///< prefab templates (whole trees)
    size_t assets = 0;     ///< assets of unloadable kinds (textures, meshes, materials)
    size_t documents = 0;  ///< parsed JSON files
};

}  // namespace eng
