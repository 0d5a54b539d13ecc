/*
 * Parses input scripts, feeds them to the pointer input as the game clock advances, and runs the
 * optional recorder, ball trace and sound log. StartPlayTools sets the tools up and injects what
 * is already due, PlayToolsAfterFrame must follow each frame, and FinishPlayTools writes the
 * results at the end. The three share one PlayTools per World. The player walks its events with a
 * single index and never looks back, so it relies on the time order that ParseInputScript leaves.
 */
#include "game/replay/input_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/core/world_slot.h"
#include "engine/json/number_text.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/files/user_files.h"
#include "game/audio/sound_entity.h"
#include "game/player/player_ball.h"
#include "game/replay/input_record.h"
#include "game/shell/data/game_options.h"
#include "game/ui/fps_counter.h"
#include "game/world/stage.h"

namespace game {

namespace {

// Frame times are sums of float deltas: an event at 0.5 must not wait a frame for
// a clock that reads 0.49999997.
constexpr double kTimeSlack = 1e-5;

// A script's numbers are floats: any finite one is taken (a time far in the
// future never comes, a press far off the window hits nothing).
constexpr double kMaxScriptNumber = std::numeric_limits<float>::max();
// A tap's path echoed back when it misses is cut here (a damaged script may
// hold one line of megabytes); parse errors quote less still.
constexpr size_t kEchoChars = 200;

// NotANumber and OutOfRange are kept apart so that the parser's message can tell a typing mistake
// from a value too large or too small.
enum class NumberRead { Ok, NotANumber, OutOfRange };

// Writes out only when the result is Ok; both bounds are inclusive.
NumberRead ParseNumber(const std::string& word, double lo, double hi, float& out) {
    // Straight to a float, rounded once, as the script's numbers always were read.
    std::string_view digits = word;
    // std::from_chars takes no leading plus sign, so it is dropped here and "+5" reads as 5.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // The engine's reader gives std::from_chars' float to the bit (its tests sweep
    // both), also where the standard library has no floating-point from_chars (the
    // web build's); a number it refuses that reads as a double is beyond the float range.
    const std::optional<float> read = eng::ParseFloatChars(digits);
    // So "1e39" is OutOfRange, while "abc" is NotANumber.
    if (!read) return eng::ParseDouble(digits) ? NumberRead::OutOfRange : NumberRead::NotANumber;
    const float value = *read;
    // A NaN fails both comparisons, so it would count as out of range rather than pass.
    if (!(value >= lo && value <= hi)) return NumberRead::OutOfRange;
    out = value;
    return NumberRead::Ok;
}

// Any state other than Success and Fail is printed as Starting.
const char* StateName(GameState state) {
    switch (state) {
        case GameState::Success: return "Success";
        case GameState::Fail: return "Fail";
        default: return "Starting";
    }
}

// A null player or recorder, or an empty sound log path, means that tool is off.
struct PlayTools {
    std::unique_ptr<InputScriptPlayer> player;
    std::unique_ptr<InputRecorder> recorder;
    std::string recordPath;
    std::string soundLogPath;
    bool trace = false;
};

// Builds the whole log in memory and writes it in one go. The reason for a failure is dropped
// here; the caller reports only the path.
bool WriteSoundLog(const std::string& path) {
    std::string text;
    for (const SoundPlayRecord& record : SoundEntity::s_playLog.Get())
        (text += SoundEntity::PlayLogLine(record)) += '\n';
    std::string error;
    return eng::UserFiles::WriteAtomic(path, text, error);
}

// Each World plays, records and traces its own run.
PlayTools& Tools() {
    static eng::WorldSlot<PlayTools> tools;
    return tools.Get();
}

}  // namespace

// These are the words ParseInputScript accepts, so a change here must be made there too or
// recordings stop parsing.
const char* ScriptActionName(eng::PointerAction action) {
    switch (action) {
        case eng::PointerAction::Down: return "down";
        case eng::PointerAction::Up: return "up";
        default: return "move";
    }
}

// Stops at the first bad line, with error naming it and events left empty. Blank lines and
// comments are skipped but still counted, so the numbers match the file.
bool ParseInputScript(std::string_view text, std::vector<ScriptedPointer>& events, std::string& error) {
    events.clear();
    std::istringstream in{std::string(text)};
    std::string rawLine;
    int lineNumber = 0;
    while (std::getline(in, rawLine)) {
        ++lineNumber;
        // getline strips only the newline, so files with CRLF line ends leave a carriage return
        // that would show up in the quoted line of an error.
        if (!rawLine.empty() && rawLine.back() == '\r') rawLine.pop_back();
        // A byte-order mark some editors write is no part of the first line.
        if (lineNumber == 1 && rawLine.starts_with("\xEF\xBB\xBF")) rawLine.erase(0, 3);
        std::istringstream words(rawLine);
        std::vector<std::string> parts;
        for (std::string w; words >> w;) parts.push_back(w);
        if (parts.empty() || parts[0][0] == '#') continue;
        // Returns false so that a caller can write "return fail(...)", and clears the events so
        // that no half-read script is left behind.
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNumber) + ": " + what + " (\"" + eng::ShortForMessage(rawLine) + "\")";
            events.clear();
            return false;
        };
        ScriptedPointer e;
        e.line = lineNumber;
        // Gives an empty string on success and the reason otherwise.
        auto readTime = [&]() -> std::string {
            switch (ParseNumber(parts[0], 0, kMaxScriptNumber, e.time)) {
                case NumberRead::Ok: return {};
                case NumberRead::OutOfRange: return "the time is out of range: seconds from 0 to 3.4e38";
                default: return "the time is not a number of seconds from 0 to 3.4e38";
            }
        };
        // A tap has exactly three words, so its path cannot contain spaces: "0.5 tap A B" has
        // four, falls through to the branch below and is refused as an unknown action.
        if (parts.size() == 3 && parts[1] == "tap") {
            if (std::string why = readTime(); !why.empty()) return fail(why);
            e.action = eng::PointerAction::Down;
            // A path that is not empty is what marks the event as a tap for InjectDue.
            e.tapPath = parts[2];
            events.push_back(e);
            continue;
        }
        if (parts.size() != 4) return fail("expected: TIME down|move|up X Y, or TIME tap PATH");
        if (std::string why = readTime(); !why.empty()) return fail(why);
        if (parts[1] == "down") e.action = eng::PointerAction::Down;
        else if (parts[1] == "move") e.action = eng::PointerAction::Move;
        else if (parts[1] == "up") e.action = eng::PointerAction::Up;
        else return fail("unknown action " + eng::ShortForMessage(parts[1]));
        const NumberRead x = ParseNumber(parts[2], -kMaxScriptNumber, kMaxScriptNumber, e.x);
        const NumberRead y = ParseNumber(parts[3], -kMaxScriptNumber, kMaxScriptNumber, e.y);
        // Both words are tested for being numbers before either range is judged, so one bad word
        // decides the message.
        if (x == NumberRead::NotANumber || y == NumberRead::NotANumber) return fail("the position is not two numbers");
        if (x != NumberRead::Ok || y != NumberRead::Ok)
            return fail("the position is out of range: window pixels from -3.4e38 to 3.4e38");
        events.push_back(e);
    }
    // The sort must be stable: a down and an up with the same time keep their order in the file.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptedPointer& a, const ScriptedPointer& b) { return a.time < b.time; });
    return true;
}

// Meant to run once between frames. It injects everything due by gameTime, so events passed over
// by a long frame arrive together rather than being lost.
int InputScriptPlayer::InjectDue(double gameTime) {
    int injected = 0;
    // The release of the last tap goes out before anything else, so the press and the release of a
    // tap fall in different frames.
    if (releasePending_) {
        releasePending_ = false;
        eng::Input::InjectPointerScreen(eng::PointerAction::Up, releaseAt_);
        ++injected;
    }
    while (next_ < events_.size() && events_[next_].time <= gameTime + kTimeSlack) {
        // The index moves on before the event is handled, so a tap that misses is not tried again.
        const ScriptedPointer& e = events_[next_++];
        if (!e.tapPath.empty()) {
            Tap(e);
            // A tap counts as one injected event, even when its target was not found.
            ++injected;
            // The release comes with the next frame; later lines wait for it.
            if (releasePending_) break;
            continue;
        }
        // Script positions are window pixels, whereas a tap's target is resolved to a screen
        // position and goes through InjectPointerScreen.
        eng::Input::InjectPointer(e.action, e.x, e.y);
        ++injected;
    }
    return injected;
}

// The path is resolved when the tap is due, so it has to match the scene of that moment. A miss is
// reported on stderr and leaves no release pending, so the script simply goes on.
void InputScriptPlayer::Tap(const ScriptedPointer& e) {
    eng::Vec2 screen{0};
    std::string error;
    if (!ResolveTapTarget(e.tapPath, screen, error)) {
        std::fprintf(stderr, "corvelle: input script line %d: tap %s: %s\n", e.line,
                     eng::ShortForMessage(e.tapPath, kEchoChars).c_str(),
                     eng::ShortForMessage(error, kEchoChars).c_str());
        return;
    }
    // The move comes first so that the pointer is already on the target when the press arrives.
    eng::Input::InjectPointerScreen(eng::PointerAction::Move, screen);
    eng::Input::InjectPointerScreen(eng::PointerAction::Down, screen);
    releasePending_ = true;
    releaseAt_ = screen;
}

// Builds one line of space-separated fields. Step 12 at 0.2 s with neither ball nor stage reads
// "trace 12 t 0.200 pos - vel - state Starting".
std::string BallTraceLine(int64_t step, double time) {
    char buffer[256];
    std::string out;
    std::snprintf(buffer, sizeof buffer, "trace %lld t %.3f", static_cast<long long>(step), time);
    out = buffer;
    PlayerBall* ball = PlayerBall::inst.Get();
    // A ball without a rigid body gets dashes here too, yet its fixed and buff fields are still
    // printed below.
    if (ball && ball->Rig()) {
        const eng::Vec3 p = ball->GetTransform()->Position();
        const eng::Vec3 v = ball->Rig()->Velocity();
        std::snprintf(buffer, sizeof buffer, " pos %.3f %.3f %.3f vel %.3f %.3f %.3f", p.x, p.y, p.z, v.x, v.y, v.z);
        out += buffer;
    } else {
        out += " pos - vel -";
    }
    Stage* stage = Stage::CurWorldInst.Get();
    out += " state ";
    out += StateName(stage ? stage->gameState() : GameState::Starting);
    if (ball) {
        std::snprintf(buffer, sizeof buffer, " fixed %d buff %d", ball->isFixed ? 1 : 0, ball->isSpeedUp);
        out += buffer;
    }
    return out;
}

std::string FinalStateLine() {
    Stage* stage = Stage::CurWorldInst.Get();
    return std::string("state ") + StateName(stage ? stage->gameState() : GameState::Starting);
}

void BallTracer::FixedStep(float) {
    ++step_;
    const std::string line = BallTraceLine(step_, eng::World::Current()->GetClock().fixedTime);
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
}

bool StartPlayTools(eng::World& world, const GameOptions& options, std::string& error) {
    PlayTools& tools = Tools();
    // Drops whatever an earlier start in the same World left behind, including its unsaved
    // recording.
    tools = PlayTools{};
    if (!options.input.empty()) {
        std::string text;
        // A script that cannot be read or parsed ends the start here, before the trace, the
        // recorder and the sound log are set up.
        if (!eng::UserFiles::Read(options.input, eng::UserFileKind::InputScript, text, error)) return false;
        std::vector<ScriptedPointer> events;
        std::string parseError;
        if (!ParseInputScript(text, events, parseError)) {
            error = options.input + ": " + parseError;
            return false;
        }
        // A recording made in another window size presses the same places of this one.
        eng::Vec2 recorded;
        // A script without a usable window line keeps its positions as written.
        if (ReadScriptWindowSize(text, recorded)) ScaleScriptToWindow(events, recorded, CurrentWindowSize());
        tools.player = std::make_unique<InputScriptPlayer>(std::move(events));
        // PlayToolsAfterFrame first runs after a frame has passed, so events due at the start must
        // be injected now to reach the first frame.
        tools.player->InjectDue(world.GetClock().time);
    }
    if (options.trace) {
        tools.trace = true;
        world.GetOrCreateSystem<BallTracer>();
    }
    if (!options.record.empty()) {
        tools.recordPath = options.record;
        // The current clock becomes time 0 of the recording.
        tools.recorder = std::make_unique<InputRecorder>(world.GetClock().time);
    }
    tools.soundLogPath = options.soundLog;
    if (options.fps) FpsCounter::Show();
    return true;
}

void PlayToolsAfterFrame(eng::World& world) {
    PlayTools& tools = Tools();
    // Recording comes first, so the events of the finished frame are taken before the player
    // injects those meant for the next one.
    if (InputRecorder* recorder = tools.recorder.get())
        recorder->RecordFrame(eng::Input::FramePointerEvents(), world.GetClock().time);
    if (InputScriptPlayer* player = tools.player.get()) player->InjectDue(world.GetClock().time);
}

// Failures are printed rather than returned, and one failed output does not stop the others.
void FinishPlayTools(eng::World& world) {
    PlayTools& tools = Tools();
    if (InputRecorder* recorder = tools.recorder.get()) {
        std::string error;
        if (!recorder->Write(tools.recordPath, error)) std::fprintf(stderr, "corvelle: %s\n", error.c_str());
    }
    if (!tools.soundLogPath.empty() && !WriteSoundLog(tools.soundLogPath)) {
        std::fprintf(stderr, "corvelle: cannot write the sound log %s\n", tools.soundLogPath.c_str());
    }
    if (!tools.trace) return;
    std::fputs(FinalStateLine().c_str(), stdout);
    std::fputc('\n', stdout);
    // Pushes out trace lines still held in the stdout buffer along with the final state.
    std::fflush(stdout);
}

}  // namespace game
