// Missing assets: the game boots and plays on with any one shipped resource file
// (or folder) gone, or stops at the start with a message that names what is
// missing. Runs in-process on a private copy of the resources.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app_runner.h"
#include "game/shell/game_app.h"
#include "tests/game/robustness/resource_copy.h"
#include "tests/support/sanitizer_report.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class MissingAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(resources.Dir() / "tap.txt")
            << "0.3 down 270 700\n0.5 move 270 900\n0.6 up 270 900\n1.0 down 270 480\n1.1 up 270 480\n";
    }

    // Boots the game (or test-plays a sample level) with `gone` moved out of the resources.
    int RunWithout(const std::string& gone, bool playDoc) {
        const fs::path from = resources.Root() / gone;
        const fs::path aside = resources.Dir() / "aside";
        fs::rename(from, aside);
        game::CommandLine options;
        options.app.headless = true;
        options.app.frames = 90;
        options.game.input = (resources.Dir() / "tap.txt").string();
        options.app.dataDir = (resources.Dir() / "data").string();
        if (playDoc) options.game.playDoc = std::string(CORVELLE_SOURCE_DIR) + "/levels/samples/sample_first.json";
        ::testing::internal::CaptureStderr();
        const int code = eng::RunApp(options.app, MakeAppHooks(options.game));
        stderrText = ::testing::internal::GetCapturedStderr();
        testsupport::ExpectNoSanitizerReport(stderrText);
        fs::rename(aside, from);
        return code;
    }

    testing::ResourceCopy resources{"corvelle-missing-asset"};
    std::string stderrText;
};

TEST_F(MissingAssetTest, GameRunsOnOrNamesTheMissingResource) {
    // Every folder, every file at the top and the first file of each folder.
    std::vector<std::string> gone;
    const fs::path root = resources.Root();
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path rel = fs::relative(entry.path(), root);
        if (entry.is_directory() || rel.parent_path().empty()) gone.push_back(rel.generic_string());
    }
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) continue;
        std::vector<std::string> files;
        for (const auto& file : fs::directory_iterator(entry.path())) {
            if (file.is_regular_file()) files.push_back(fs::relative(file.path(), root).generic_string());
        }
        if (!files.empty()) gone.push_back(*std::min_element(files.begin(), files.end()));
    }
    std::sort(gone.begin(), gone.end());
    ASSERT_GT(gone.size(), 20u);
    for (const std::string& path : gone) {
        for (bool playDoc : {false, true}) {
            SCOPED_TRACE(path + (playDoc ? " (test-play)" : " (game)"));
            const int code = RunWithout(path, playDoc);
            if (code != 0) {
                EXPECT_NE(stderrText.find("missing"), std::string::npos) << code << ": " << stderrText;
            }
        }
    }
}

}  // namespace
}  // namespace game
