#pragma once
// A private copy of the shipped resources, made the only search root while it
// lives, so that a test can remove or damage files that whole runs then load.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/resources.h"

namespace game::testing {

class ResourceCopy {
public:
    explicit ResourceCopy(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::copy(std::filesystem::path(CORVELLE_SOURCE_DIR) / "assets" / "Resources", Root(),
                              std::filesystem::copy_options::recursive);
        savedRoots_ = eng::Resources::SearchRoots();
        eng::Resources::SetSearchRoots({Root().string()});
    }
    ~ResourceCopy() {
        eng::Resources::SetSearchRoots(savedRoots_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ResourceCopy(const ResourceCopy&) = delete;
    ResourceCopy& operator=(const ResourceCopy&) = delete;

    /// The copied resources folder.
    std::filesystem::path Root() const { return dir_ / "Resources"; }
    /// A scratch folder beside it (scripts, data folders).
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::vector<std::string> savedRoots_;
};

}  // namespace game::testing
