// Every label of every window speaks in one font family: no UI template names a
// font of its own (the default face, with its CJK fallback, draws them all), so a
// countdown digit or a price cannot come out in another typeface.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace game {
namespace {

void CollectFonts(const eng::Json& node, const std::string& path, std::vector<std::string>& named) {
    const std::string here = path + "/" + node.value("name", std::string("?"));
    if (node.contains("components")) {
        for (const eng::Json& c : node["components"]) {
            if (c.value("type", "") == "Text" && !c.value("font", std::string()).empty())
                named.push_back(here + ": " + c.value("font", std::string()));
        }
    }
    if (node.contains("children")) {
        for (const eng::Json& child : node["children"]) CollectFonts(child, here, named);
    }
}

TEST(OneFont, NoUiTemplateNamesAFontOfItsOwn) {
    const std::filesystem::path folder = std::filesystem::path(CORVELLE_SOURCE_DIR) / "assets/Resources/UI/Prefab";
    std::vector<std::string> named;
    int templates = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const eng::Json tree = eng::Json::parse(in);
        CollectFonts(tree, entry.path().stem().string(), named);
        ++templates;
    }
    EXPECT_GT(templates, 10) << "the templates were not found";
    EXPECT_TRUE(named.empty()) << named.front();
}

}  // namespace
}  // namespace game
