// The shader cache at the next start, poisoned as a disk or a user may leave
// it: files swapped, cut short or from somewhere else. Each start draws the
// same first frame as the start that wrote the cache, pixel for pixel.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/render/bitmap.h"
#include "tests/tools/tool_run.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class ShaderCacheStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("corvelle-shader-start-" + std::to_string(::getpid()));
        fs::remove_all(dir, ignored);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir, ignored); }

    /// The first frames of a start (a process of its own, as a player's is) on
    /// the data folder, as pixels.
    eng::Bitmap Start() {
        const std::string shot = (dir / "shot.png").string();
        fs::remove(shot, ignored);
        const tooltest::RunResult run =
            tooltest::RunTool(tooltest::ToolBesideTest("corvelle"),
                              "--headless --frames 3 --seed 3 --data-dir " + tooltest::Quote((dir / "data").string()) +
                                  " --screenshot " + tooltest::Quote(shot),
                              dir);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::ifstream in(shot, std::ios::binary);
        const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::optional<eng::Bitmap> image = eng::DecodePng(png.data(), png.size());
        return image ? *image : eng::Bitmap();
    }
    std::vector<fs::path> CacheFiles() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir / "data" / "shader-cache", ignored))
            if (entry.path().extension() == ".bin") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path dir;
    mutable std::error_code ignored;
};

TEST_F(ShaderCacheStartTest, SwappedCutAndForeignCacheFilesGiveTheNormalFirstFrame) {
    Start();  // the very first start: the player's data is made (consent, the first level...)
    fs::remove_all(dir / "data" / "shader-cache");
    const eng::Bitmap fresh = Start();  // compiles every program
    ASSERT_FALSE(fresh.Empty());
    ASSERT_GE(CacheFiles().size(), 2u) << "the start keeps its programs";
    EXPECT_EQ(Start().rgba, fresh.rgba) << "a start from the cache draws what the compiling one drew";

    const std::vector<std::pair<const char*, std::function<void(const std::vector<fs::path>&)>>> poisonings = {
        {"swapped",
         [&](const std::vector<fs::path>& files) {
             fs::rename(files[0], dir / "aside");
             fs::rename(files[1], files[0]);
             fs::rename(dir / "aside", files[1]);
         }},
        {"cut short",
         [](const std::vector<fs::path>& files) { fs::resize_file(files[0], fs::file_size(files[0]) / 2); }},
        {"foreign",
         [](const std::vector<fs::path>& files) {
             std::ofstream(files[1], std::ios::binary | std::ios::trunc) << std::string(4096, '\x5a');
         }},
    };
    for (const auto& [what, poison] : poisonings) {
        poison(CacheFiles());
        EXPECT_EQ(Start().rgba, fresh.rgba) << what;
        EXPECT_EQ(Start().rgba, fresh.rgba) << what << ", from the rebuilt cache";
    }
}

}  // namespace
}  // namespace game
