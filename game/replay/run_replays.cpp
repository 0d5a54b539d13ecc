/*
 * Counts the World's fixed steps, records the pointer events of the current attempt and drives a
 * running replay from the frame's hooks. AttemptStarted notes the step, seed, level and window an
 * attempt begins with, PreFrame adds its events as lines, and AttemptWon hands the finished text
 * to ReplayStore. StartReplay goes the other way, loading a file and beginning the session.
 * Recording and playback use the same step count, which is what lets an event return on the step
 * it was recorded at.
 */
#include "game/replay/run_replays.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/replay/input_record.h"
#include "game/replay/replay_store.h"

namespace game {

RunReplays* RunReplays::Of(eng::World& world) { return world.GetOrCreateSystem<RunReplays>(); }

// Callers have to expect null, as there may be no current World.
RunReplays* RunReplays::Current() {
    eng::World* world = eng::World::Current();
    return world ? world->GetSystem<RunReplays>() : nullptr;
}

void RunReplays::PreFrame() {
    if (ReplaySession::IsReplaying()) {
        // Feeding before the frame's steps lets an event stamped 0 play ahead of the attempt's
        // first step, as it did when recorded.
        ReplaySession::FeedSteps(steps_);
        return;
    }
    // The frame's events reached the game before its fixed steps: they belong after
    // the steps run so far. Those of the frame that started the attempt (the tap
    // on "next") came before it.
    if (!recording_ || eng::World::Current()->GetClock().frameCount == attemptFrame_) return;
    // An attempt begun at step 100 with 109 steps run so far gives 9 * 0.02 = 0.18 s, which StepOf
    // turns back into 9.
    const double stamp = static_cast<double>(steps_ - attemptStep_) * kReplayStep;
    for (const eng::PointerEvent& e : eng::Input::FramePointerEvents()) lines_.push_back(RecordedEventLine(stamp, e));
}

void RunReplays::FixedStep(float) {
    // Raised before feeding, so an event stamped with step 9 plays in the ninth call after the
    // attempt began. The count runs on across attempts; only the distance from an attempt's first
    // step matters.
    ++steps_;
    if (ReplaySession::IsReplaying()) ReplaySession::FeedSteps(steps_);
}

void RunReplays::EndOfFrame() {
    if (ReplaySession::IsReplaying()) ReplaySession::Feed(eng::World::Current()->GetClock().time);
}

void RunReplays::AttemptStarted(int level, std::string_view levelKey, std::string_view document) {
    RunReplays* self = Current();
    if (!self) return;
    eng::World* world = eng::World::Current();
    self->level_ = level;
    self->levelKey_ = std::string(levelKey);
    self->documentHash_ = LevelDocumentHash(document);
    self->attemptStep_ = self->steps_;
    self->attemptFrame_ = world->GetClock().frameCount;
    self->lines_.clear();
    // Off during a replay, so a replayed win is not saved over the recording it came from.
    self->recording_ = !ReplaySession::IsReplaying();
    if (ReplaySession::IsReplaying()) ReplaySession::Rebase(world->GetClock().time, self->steps_);
    // Read after Rebase, which may have just set the generator. Random draws made before this call
    // are not repeated by a replay, so whatever has to come out the same must be drawn after it.
    self->seed_ = eng::Random::GetState();
    const eng::Vec2 window = CurrentWindowSize();
    self->windowWidth_ = window.x;
    self->windowHeight_ = window.y;
}

std::string RunReplays::RecordingText() const {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "# corvelle input recording\n# window %.9g %.9g\n", windowWidth_,
                  windowHeight_);
    ReplayHeader header;
    header.levelKey = levelKey_;
    header.documentHash = documentHash_;
    header.seed = seed_;
    header.fixedSteps = true;
    std::string out = buffer + ReplayHeaderLines(header);
    for (const std::string& line : lines_) {
        out += line;
        out += '\n';
    }
    return out;
}

void RunReplays::AttemptWon() {
    RunReplays* self = Current();
    if (!self || !self->recording_ || ReplaySession::IsReplaying()) return;
    // Cleared before saving, so a second call for the same attempt writes nothing, even when the
    // save failed.
    self->recording_ = false;
    std::string error;
    if (!ReplayStore::Save(self->level_, self->RecordingText(), error)) eng::Log::Warning(error);
}

bool RunReplays::StartReplay(int level) {
    auto replay = ReplayStore::Load(level);
    if (!replay) return false;
    RunReplays* self = Current();
    if (self) {
        // The comparison is with the attempt last started here, so that has to be the level to be
        // replayed. It comes before Begin, so a refused replay leaves the session and the
        // recording as they were.
        const std::string mismatch = ReplayMismatch(replay->header, self->levelKey_, self->documentHash_);
        if (!mismatch.empty()) {
            eng::Log::Warning("replay " + ReplayStore::PathFor(level) + " is not played: " + mismatch);
            return false;
        }
    }
    eng::World* world = eng::World::Current();
    ReplaySession::Begin(level, std::move(*replay), world ? world->GetClock().time : 0.0);
    if (self) self->recording_ = false;
    return true;
}

}  // namespace game
