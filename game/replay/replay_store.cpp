#include "game/replay/replay_store.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/user_files.h"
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
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::string reason;
    if (!eng::UserFiles::WriteAtomic(path.string(), recording, reason)) {
        error = "cannot write the replay " + path.string() + " (" + reason + ")";
        return false;
    }
    return true;
}

std::optional<Replay> ReplayStore::Load(int level) {
    const std::string path = PathFor(level);
    std::error_code ec;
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
    if (input->ApplyNow(event)) eng::EventSystem::Current().Dispatch(event);
}

int64_t StepOf(const ScriptedPointer& e) { return std::llround(static_cast<double>(e.time) / kReplayStep); }

}  // namespace

void ReplaySession::Begin(int level, Replay replay, double startTime) {
    active_ = true;
    waiting_ = true;
    level_ = level;
    start_ = startTime;
    startStep_ = 0;
    fixedSteps_ = replay.header.fixedSteps;
    seed_ = replay.header.seed;
    stepEvents_.clear();
    nextStepEvent_ = 0;
    player_.reset();
    if (fixedSteps_) stepEvents_ = std::move(replay.events);
    else player_ = std::make_unique<InputScriptPlayer>(std::move(replay.events));
    // The recorded touches play, not the player's: the finger comes back once the
    // last recorded event has played (the end panel must stay tappable).
    eng::Input::HoldDevicePointer(true);
}

void ReplaySession::Rebase(double startTime, int64_t step) {
    start_ = startTime;
    startStep_ = step;
    if (seed_) eng::Random::SetState(*seed_);
}

void ReplaySession::Feed(double gameTime) {
    if (!active_ || waiting_ || !player_) return;
    player_->InjectDue(gameTime - start_);
    if (player_->Done()) eng::Input::HoldDevicePointer(false);
}

void ReplaySession::FeedSteps(int64_t step) {
    if (!active_ || waiting_ || !fixedSteps_) return;
    while (nextStepEvent_ < stepEvents_.size() && StepOf(stepEvents_[nextStepEvent_]) <= step - startStep_) {
        ApplyNow(stepEvents_[nextStepEvent_++]);
    }
    if (Done()) eng::Input::HoldDevicePointer(false);
}

void ReplaySession::End() {
    active_ = false;
    waiting_ = false;
    fixedSteps_ = false;
    level_ = 0;
    seed_.reset();
    stepEvents_.clear();
    nextStepEvent_ = 0;
    player_.reset();
    eng::Input::HoldDevicePointer(false);
}

bool ReplaySession::Done() {
    if (fixedSteps_) return nextStepEvent_ >= stepEvents_.size();
    return !player_ || player_->Done();
}

}  // namespace game
