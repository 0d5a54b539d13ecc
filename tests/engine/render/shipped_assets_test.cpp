// Every material, mesh and texture the game ships loads without an error.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;

// Walks the resources folder on disk and loads what it finds through the same resource calls the
// engine offers, choosing the check by file extension and, for JSON, by the asset type written
// inside. Messages logged during the walk are collected and turned into failures at the end, so an
// asset that loads with a complaint fails too.
TEST(ShippedRenderAssets, AllLoad) {
    World world;
    const fs::path root = fs::path(CORVELLE_SOURCE_DIR) / "assets" / "Resources";
    if (!fs::is_directory(root)) GTEST_SKIP() << "no resources folder";
    int checked = 0;
    rendertest::LogCapture log;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), root);
        const std::string ext = rel.extension().string();
        // Resource paths have no extension and use forward slashes: Textures/World/Crate.png is
        // asked for as Textures/World/Crate.
        std::string path = (rel.parent_path() / rel.stem()).generic_string();
        if (ext == ".png") {
            auto* t =
                world.GetResources().LoadAny(path, [](Object* o) { return dynamic_cast<Texture*>(o) != nullptr; });
            EXPECT_NE(t, nullptr) << rel;
            // Textures decode when first drawn: decode each one here.
            if (t) {
                // Decoding happens while the log is being captured, so damaged pixel data also
                // shows up among the messages reported at the end.
                EXPECT_FALSE(static_cast<Texture*>(t)->GetImage().Empty()) << rel << " does not decode";
            }
            ++checked;
        } else if (ext == ".json") {
            const Json* j = world.GetResources().LoadJson(path);
            ASSERT_NE(j, nullptr) << rel << " is not valid JSON";
            // A file whose top level is not an object has no keys to look up and counts as having
            // no type. Such files, and those of other types, only have to parse.
            const std::string type = j->is_object() ? j->value("assetType", "") : "";
            if (type == "Material") {
                EXPECT_NE(
                    world.GetResources().LoadAny(path, [](Object* o) { return dynamic_cast<Material*>(o) != nullptr; }),
                    nullptr)
                    << rel;
                ++checked;
            } else if (type == "Mesh") {
                auto* m = static_cast<Mesh*>(
                    world.GetResources().LoadAny(path, [](Object* o) { return dynamic_cast<Mesh*>(o) != nullptr; }));
                // The mesh is used on the next line, so a failed load ends the test here.
                ASSERT_NE(m, nullptr) << rel;
                EXPECT_FALSE(m->Data().Empty()) << rel;
                ++checked;
            }
        }
    }
    // Without this, a folder with no textures, materials or meshes would pass with nothing
    // checked.
    EXPECT_GT(checked, 0);
    for (const auto& line : log.lines) ADD_FAILURE() << line.text;
}

}  // namespace
