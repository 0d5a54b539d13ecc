/*
 * Records the current attempt or feeds a replay, one or the other in a given frame. AttemptStarted
 * restarts the recorder, EndOfFrame adds the frame's pointer events, and AttemptWon saves the
 * text; during a replay EndOfFrame feeds the session instead and nothing is recorded.
 */
#include "game/player/run_replays.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/player/replay_store.h"

namespace game {

RunReplays* RunReplays::Of(eng::World& world) { return world.GetOrCreateSystem<RunReplays>(); }

RunReplays* RunReplays::Current() {
    eng::World* world = eng::World::Current();
    return world ? world->GetSystem<RunReplays>() : nullptr;
}

void RunReplays::EndOfFrame() {
    const double now = eng::World::Current()->GetClock().time;
    if (ReplaySession::IsReplaying()) {
        ReplaySession::Feed(now);
        return;
    }
    if (recording_) recorder_.RecordFrame(eng::Input::FramePointerEvents(), now);
}

void RunReplays::AttemptStarted(int level) {
    RunReplays* self = Current();
    if (!self) return;
    self->level_ = level;
    self->recording_ = !ReplaySession::IsReplaying();
    const double now = eng::World::Current()->GetClock().time;
    // The attempt can start later than StartReplay was called, so event times are moved to this
    // start.
    if (ReplaySession::IsReplaying()) ReplaySession::Rebase(now);
    self->recorder_.Restart(now);
}

void RunReplays::AttemptWon() {
    RunReplays* self = Current();
    if (!self || !self->recording_ || ReplaySession::IsReplaying()) return;
    // Cleared before saving, so a second win report for the same attempt writes nothing.
    self->recording_ = false;
    std::string error;
    if (!ReplayStore::Save(self->level_, self->recorder_.Text(), error)) eng::Log::Warning(error);
}

bool RunReplays::StartReplay(int level) {
    auto events = ReplayStore::Load(level);
    if (!events) return false;
    eng::World* world = eng::World::Current();
    ReplaySession::Begin(level, std::move(*events), world ? world->GetClock().time : 0.0);
    if (RunReplays* self = Current()) self->recording_ = false;
    return true;
}

}  // namespace game
