/*
 * Keeps one recording per level on disk and plays a loaded one back. Load parses the file and fits
 * its events to the window; Begin takes them over and holds them until Release. From then on a
 * file of fixed steps runs through FeedSteps, which applies events at once, and an older one
 * through Feed and an InputScriptPlayer. The session's state belongs to the current World, and the
 * device pointer is held from Begin until the last event has been fed or End is called.
 */
#include "game/replay/replay_store.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/files/user_files.h"
#include "engine/ui/event_system.h"
#include "game/replay/input_record.h"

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
    std::string reason;
    // The folder has to exist before the file is written; when making it fails, the write is not
    // tried and reason tells of the folder.
    if (!eng::UserFiles::MakeFolders(path.parent_path().string(), reason) ||
        !eng::UserFiles::WriteAtomic(path.string(), recording, reason)) {
        error = "cannot write the replay " + path.string() + " (" + reason + ")";
        return false;
    }
    return true;
}

std::optional<Replay> ReplayStore::Load(int level) {
    const std::string path = PathFor(level);
    std::error_code ec;
    // With the error code, a file system failure reads as "no replay" instead of throwing.
    if (path.empty() || !fs::exists(path, ec)) return std::nullopt;
    std::string text, error;
    if (!eng::UserFiles::Read(path, eng::UserFileKind::Replay, text, error)) {
        eng::Log::Warning(error + "; it is not played");
        return std::nullopt;
    }
    Replay replay;
    if (!ParseReplay(text, replay.header, replay.events, error)) {
        eng::Log::Warning("replay " + path + " is damaged (" + error + "); it is not played");
        return std::nullopt;
    }
    eng::Vec2 recorded;
    // A recording without a window size keeps its positions as they stand in the file.
    if (ReadScriptWindowSize(text, recorded)) ScaleScriptToWindow(replay.events, recorded, CurrentWindowSize());
    return replay;
}

bool ReplayStore::Has(int level) {
    const std::string path = PathFor(level);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

namespace {

// Applies one recorded event now, in the middle of the frame, the way the frame's
// own events reach the UI and the touch relay at its start.
void ApplyNow(const ScriptedPointer& e) {
    eng::InputSystem* input = eng::Input::System();
    if (!input) return;
    eng::PointerEvent event;
    event.action = e.action;
    event.position = eng::Input::WindowToScreen(e.x, e.y);
    // The UI gets the event only when the input system has accepted it.
    if (input->ApplyNow(event)) eng::EventSystem::Current().Dispatch(event);
}

// Rounded, not cut off: 0.06 as a float is slightly below 0.06, so the division gives about
// 2.9999999, which has to become step 3 and not 2.
int64_t StepOf(const ScriptedPointer& e) { return std::llround(static_cast<double>(e.time) / kReplayStep); }

}  // namespace

void ReplaySession::Begin(int level, Replay replay, double startTime) {
    State& s = S();
    s.active_ = true;
    s.waiting_ = true;
    s.level_ = level;
    s.start_ = startTime;
    s.startStep_ = 0;
    s.fixedSteps_ = replay.header.fixedSteps;
    s.seed_ = replay.header.seed;
    s.stepEvents_.clear();
    s.nextStepEvent_ = 0;
    s.player_.reset();
    // Just one of the two is filled. Feed returns when there is no player and FeedSteps when the
    // steps are not fixed, so the caller may run both without playing an event twice.
    if (s.fixedSteps_) s.stepEvents_ = std::move(replay.events);
    else s.player_ = std::make_unique<InputScriptPlayer>(std::move(replay.events));
    // The recorded touches play, not the player's: the finger comes back once the
    // last recorded event has played (the end panel must stay tappable).
    eng::Input::HoldDevicePointer(true);
}

void ReplaySession::Rebase(double startTime, int64_t step) {
    State& s = S();
    s.start_ = startTime;
    s.startStep_ = step;
    // The seed is put back here and not in Begin, so draws made between the two calls do not shift
    // the attempt's own. A file without a seed leaves the generator alone.
    if (s.seed_) eng::Random::SetState(*s.seed_);
}

void ReplaySession::Feed(double gameTime) {
    State& s = S();
    if (!s.active_ || s.waiting_ || !s.player_) return;
    s.player_->InjectDue(gameTime - s.start_);
    if (s.player_->Done()) eng::Input::HoldDevicePointer(false);
}

void ReplaySession::FeedSteps(int64_t step) {
    State& s = S();
    if (!s.active_ || s.waiting_ || !s.fixedSteps_) return;
    // With startStep_ 100, an event at 0.18 s is step 9 and plays once step reaches 109. The
    // comparison is <=, so events that came due while the session was waiting are caught up in
    // order.
    while (s.nextStepEvent_ < s.stepEvents_.size() && StepOf(s.stepEvents_[s.nextStepEvent_]) <= step - s.startStep_) {
        // The index moves on before the event is applied, so a handler that leads back into this
        // method does not play the same event again.
        ApplyNow(s.stepEvents_[s.nextStepEvent_++]);
    }
    if (Done()) eng::Input::HoldDevicePointer(false);
}

// start_ and startStep_ may stay as they are, since Begin sets both again.
void ReplaySession::End() {
    State& s = S();
    s.active_ = false;
    s.waiting_ = false;
    s.fixedSteps_ = false;
    s.level_ = 0;
    s.seed_.reset();
    s.stepEvents_.clear();
    s.nextStepEvent_ = 0;
    s.player_.reset();
    eng::Input::HoldDevicePointer(false);
}

// True as well without a session and for a replay with no events, so it does not tell whether a
// replay is running; IsReplaying does.
bool ReplaySession::Done() {
    State& s = S();
    if (s.fixedSteps_) return s.nextStepEvent_ >= s.stepEvents_.size();
    return !s.player_ || s.player_->Done();
}

}  // namespace game
