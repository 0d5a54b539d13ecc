#pragma once
// A test's own data folder for the replays it keeps: made empty and set as the
// current World's data folder, with no replay session running; on destruction
// the session ends, the data folder is unset and the folder goes. The data folder
// is the World's, so make one after the fixture's World and drop it before.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/data_folder.h"
#include "game/replay/replay_store.h"

namespace game::testing {

class ReplayDataFolder {
public:
    /// The folder corvelle-NAME-PID in the system's temporary folder.
    explicit ReplayDataFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("corvelle-" + name + "-" + std::to_string(::getpid()))) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_, ignored);
        eng::DataFolder::Set(path_.string());
        ReplaySession::End();
    }
    ~ReplayDataFolder() {
        ReplaySession::End();
        eng::DataFolder::Set("");
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ReplayDataFolder(const ReplayDataFolder&) = delete;
    ReplayDataFolder& operator=(const ReplayDataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace game::testing
