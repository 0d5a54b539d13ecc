/*
 * Keeps one input recording per level on disk and plays a loaded one back in place of the player's
 * touches. Load parses a file into events and fits them to the window; Begin takes such events
 * with a start time, Feed injects whatever has come due, and End clears the session. The session
 * is static, so there is one at a time, and a Begin during another replay replaces it.
 */
#include "game/player/replay_store.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "game/player/input_record.h"

namespace game {

namespace fs = std::filesystem;

std::string ReplayStore::PathFor(int level) {
    // A run without a data folder (the automatic player's) keeps no replays:
    // a relative path would scatter them in whatever folder the run started in.
    if (eng::DataFolder::Path().empty()) return {};
    return (fs::path(eng::DataFolder::Path()) / "replays" / ("level_" + std::to_string(level) + ".txt")).string();
}

bool ReplayStore::Save(int level, const std::string& recording, std::string& error) {
    const fs::path path = PathFor(level);
    if (path.empty()) {
        error = "no data folder: the replay of level " + std::to_string(level) + " is not kept";
        return false;
    }
    std::error_code ec;
    // The result is not tested here: without the folder the stream below fails, and that is
    // reported.
    fs::create_directories(path.parent_path(), ec);
    const fs::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << recording;
        // Flushed before the test, because a write error such as a full disk may show only when
        // the buffer is written out.
        out.flush();
        if (!out) {
            error = "cannot write the replay " + path.string();
            fs::remove(temporary, ec);
            return false;
        }
    }
    // The stream is closed by now, as some platforms refuse to rename an open file.
    fs::rename(temporary, path, ec);
    if (ec) {
        error = "cannot write the replay " + path.string() + " (" + ec.message() + ")";
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

std::optional<std::vector<ScriptedPointer>> ReplayStore::Load(int level) {
    const std::string path = PathFor(level);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<ScriptedPointer> events;
    std::string error;
    if (!ParseInputScript(text.str(), events, error)) {
        eng::Log::Warning("replay " + path + " is damaged (" + error + "); it is not played");
        return std::nullopt;
    }
    eng::Vec2 recorded;
    // A recording without a window size keeps its positions as recorded.
    if (ReadScriptWindowSize(text.str(), recorded)) ScaleScriptToWindow(events, recorded, CurrentWindowSize());
    return events;
}

bool ReplayStore::Has(int level) {
    const std::string path = PathFor(level);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

void ReplaySession::Begin(int level, std::vector<ScriptedPointer> events, double startTime) {
    active_ = true;
    level_ = level;
    start_ = startTime;
    player_ = std::make_unique<InputScriptPlayer>(std::move(events));
    // The recorded touches play, not the player's: the finger comes back once the
    // last recorded event has played (the end panel must stay tappable).
    eng::Input::HoldDevicePointer(true);
}

void ReplaySession::Feed(double gameTime) {
    if (!active_ || !player_) return;
    // Event times count from the start: with start_ = 10 a frame at 12.5 injects those due by 2.5.
    player_->InjectDue(gameTime - start_);
    if (player_->Done()) eng::Input::HoldDevicePointer(false);
}

void ReplaySession::End() {
    active_ = false;
    level_ = 0;
    player_.reset();
    // Needed when the replay is left before its last event, since Feed has not given the finger
    // back then.
    eng::Input::HoldDevicePointer(false);
}

bool ReplaySession::Done() { return !player_ || player_->Done(); }

}  // namespace game
