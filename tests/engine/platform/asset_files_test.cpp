// The shipped files as the platform finds and reads them: roots in order, the
// first extension that exists, and a clear refusal (naming the file) of what
// cannot be read.

#include "engine/platform/files/asset_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Checks how an asset path is looked up across several root folders and how the file behind it is
// read or refused. The fixture builds two roots in a temporary folder and makes them the current
// ones; the tests then put small files there and ask AssetFiles for them. The list of roots
// outlives a single test, so SetUp saves the old one before replacing it and TearDown puts it
// back.
class AssetFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = AssetFiles::Roots();
        // The process id keeps test runs going on at the same time apart; the removal that follows
        // clears what an earlier run with the same id may have left.
        dir = fs::temp_directory_path() / ("corvelle-asset-files-" + std::to_string(::getpid()));
        fs::remove_all(dir, ignored);
        fs::create_directories(dir / "first" / "Audio");
        fs::create_directories(dir / "second" / "Audio");
        AssetFiles::SetRoots({(dir / "first").string(), (dir / "second").string()});
    }
    void TearDown() override {
        AssetFiles::SetRoots(saved);
        fs::remove_all(dir, ignored);
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next lookup. No folders are made here: the parent of relative must exist.
    void Put(const fs::path& relative, const std::string& text) const {
        std::ofstream(dir / relative, std::ios::binary) << text;
    }

    std::vector<std::string> saved;
    fs::path dir;
    std::error_code ignored;
};

TEST_F(AssetFilesTest, FindsTheFirstRootsFileWithTheFirstExtensionThatExists) {
    Put("first/Audio/click.ogg", "first ogg");
    Put("second/Audio/click.wav", "second wav");
    Put("second/Audio/tick.wav", "tick");
    Put("first/Audio/raw", "no extension");

    struct Case {
        const char* path;
        std::initializer_list<const char*> extensions;
        const char* found;  // relative to the test folder; null: nothing
    } cases[] = {
        {"Audio/click", {".wav", ".ogg"}, "first/Audio/click.ogg"},  // the root decides before the extension
        {"Audio/tick", {".wav", ".ogg"}, "second/Audio/tick.wav"},
        {"Audio/raw", {".wav"}, "first/Audio/raw"},
        {"Audio/none", {".wav"}, nullptr},
        {"Audio", {}, nullptr},  // a folder is no asset
    };
    // For Audio/tick the first root has neither extension, so the search goes on to the second.
    // Audio/raw is found although only .wav is asked for: the bare path counts too.
    for (const Case& c : cases) {
        const std::optional<std::string> found = AssetFiles::Find(c.path, c.extensions);
        if (!c.found) {
            // The message, and with it *found, is evaluated only when the check fails, which is
            // when found holds a value.
            EXPECT_FALSE(found) << c.path << " found " << *found;
            continue;
        }
        ASSERT_TRUE(found) << c.path;
        EXPECT_EQ(*found, (dir / c.found).string());
    }
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(AssetFiles::Read(*AssetFiles::Find("Audio/click", {".ogg"}), bytes, error)) << error;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "first ogg");
}

TEST_F(AssetFilesTest, WhatCannotBeReadIsRefusedNamingTheFile) {
    const std::string huge = (dir / "first" / "huge.bytes").string();
    std::ofstream(huge).put('x');
    // One byte over the cap is the smallest size that must be refused.
    fs::resize_file(huge, AssetFiles::Cap() + 1);  // sparse: nothing is written
    const std::string missing = (dir / "first" / "gone.json").string();
    const std::string folder = (dir / "first" / "Audio").string();
    struct Case {
        const std::string& file;
        const char* said;
    } cases[] = {{huge, "larger than the 256 MiB an asset may be"},
                 {missing, "No such file"},
                 {folder, "it is a folder"},
                 {"/dev/zero", "it is not a file"}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes{1, 2};
        std::string error;
        ASSERT_FALSE(AssetFiles::Read(c.file, bytes, error)) << c.file;
        EXPECT_NE(error.find("cannot read the asset file " + c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace eng
