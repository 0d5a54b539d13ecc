/*
 * Measures how hard each level row is and formats the results as a table. BuildReport walks the
 * level configuration and hands each row to MeasureRow, which takes a stored solution or searches
 * for one, replays it to tie its events to frames, and then reruns the level once per tap to see
 * how far that press could have shifted. Drivers are created one after another, each released
 * before the next, because the game keeps its live state in statics.
 */
#include "tools/autoplay/lib/report.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/player/input_script.h"
#include "game/shell/level_config.h"
#include "tools/autoplay/lib/rollout.h"
#include "tools/autoplay/lib/search.h"

namespace autoplay {

namespace {

constexpr int kWindowLook = 60;  // frames looked at either side of a press

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The script's events tied to the frames the script player queues them after,
// read off the game's clock in a plain run of the row.
std::vector<TimedPointer> EventsByFrame(const LevelRun& run, const std::vector<game::ScriptedPointer>& script,
                                        Outcome& outcome, double& seconds) {
    // If the driver can't begin, the list comes back empty and outcome and seconds keep the
    // caller's values.
    std::vector<TimedPointer> events;
    std::unique_ptr<GameDriver> driver = MakeDriver();
    std::string error;
    if (!driver->Begin(run, error)) return events;
    game::InputScriptPlayer player(script);
    size_t next = 0;
    auto take = [&](int frame) {
        // InjectDue's count says how many events were just queued. The script is walked in step
        // with it, so this relies on the player queuing events in script order.
        const int due = player.InjectDue(driver->Clock());
        for (int i = 0; i < due; ++i, ++next) {
            events.push_back({frame, script[next].action, script[next].x, script[next].y});
        }
    };
    take(0);
    outcome = Outcome::Playing;
    // The run is cut off at 180 seconds of game time, which leaves the outcome at Playing and so
    // counts as no win.
    for (int frame = 1; driver->Clock() < 180; ++frame) {
        driver->Frame();
        take(frame);
        outcome = driver->Ball().outcome;
        if (outcome != Outcome::Playing) break;
    }
    seconds = driver->Clock();
    return events;
}

// Frames either side of the press at `events[tap]` in which a press would have done the same.
int PressWindow(const LevelRun& run, const std::vector<TimedPointer>& events, size_t tap) {
    // The press itself and all after it are left out, so the ball flies on as if untouched and
    // each sample shows what a press at that moment would do.
    const std::vector<TimedPointer> before(events.begin(), events.begin() + static_cast<long>(tap));
    const int at = events[tap].frame;
    RolloutRequest request;
    request.events = &before;
    request.maxFrames = at + kWindowLook;
    // Clamped because a press may come early: at frame 40 the look back would start at -20, so
    // recording starts at 1 and the run stops at 100.
    request.recordFrom = std::max(1, at - kWindowLook);
    request.probes = true;
    const RolloutResult r = Rollout(run, request);
    // A sample matches while the ball is in flight, the game is running, and a press would hit the
    // same object with the same effect.
    auto same = [&](const Sample& s, const Sample& ref) {
        return !s.ball.pinned && s.ball.outcome == Outcome::Playing && s.probe.kind == ref.probe.kind &&
               s.probe.object == ref.probe.object;
    };
    for (size_t i = 0; i < r.samples.size(); ++i) {
        if (r.samples[i].frame != at) continue;
        size_t lo = i, hi = i;
        while (lo > 0 && same(r.samples[lo - 1], r.samples[i])) --lo;
        while (hi + 1 < r.samples.size() && same(r.samples[hi + 1], r.samples[i])) ++hi;
        // The smaller side counts, since a press can err either way. For a press at frame 100 with
        // matching samples from 95 to 112, the sides are 5 and 12 and the result is 5.
        return static_cast<int>(std::min(i - lo, hi - i));
    }
    return 0;
}

}  // namespace

ReportRow MeasureRow(const std::string& dir, const std::string& row, const std::string& doc,
                     const std::string& solution) {
    ReportRow out;
    out.row = row;
    out.doc = doc;
    LevelRun run;
    run.docPath = (std::filesystem::path(dir) / (doc + ".json")).string();
    run.levelKey = row;
    {
        // The block ends this driver's life before the search or the replay makes its own.
        std::unique_ptr<GameDriver> driver = MakeDriver();
        std::string error;
        if (!driver->Begin(run, error)) return out;
        out.objects = driver->ObjectCount();
        out.finishY = driver->Ball().finish.y;
    }
    std::string script = solution;
    // An empty solution text means there is none to replay, so the search supplies the script.
    if (script.empty()) {
        const SearchResult found = Search(run, SearchOptions{});
        out.searched = true;
        if (!found.won) return out;
        script = found.script;
    }
    std::vector<game::ScriptedPointer> parsed;
    std::string error;
    if (!game::ParseInputScript(script, parsed, error)) return out;
    Outcome outcome = Outcome::Playing;
    const std::vector<TimedPointer> events = EventsByFrame(run, parsed, outcome, out.seconds);
    out.won = outcome == Outcome::Success;
    int pulls = 0;
    int closest = 1 << 30;
    for (size_t i = 0; i < events.size(); ++i) {
        // A pull is counted by its drag event, so a tap is credited to the latest pull before it.
        if (events[i].action == eng::PointerAction::Move) ++pulls;
        // A press released at once, with no drag between: a press in flight.
        const bool tap = events[i].action == eng::PointerAction::Down && i + 1 < events.size() &&
                         events[i + 1].action == eng::PointerAction::Up && events[i + 1].frame - events[i].frame <= 2;
        if (!tap) continue;
        const int window = PressWindow(run, events, i);
        // Strictly less, so the earliest of equally tight presses is the one reported.
        if (window < closest) {
            closest = window;
            out.closestPull = pulls;
        }
    }
    out.pulls = pulls;
    // With no tap measured, closestCall keeps its default. Otherwise frames become seconds: 5
    // frames give about 0.08.
    if (closest < (1 << 30)) out.closestCall = closest / 60.0f;
    return out;
}

std::vector<ReportRow> BuildReport(const std::string& dir) {
    std::vector<ReportRow> rows;
    for (const game::LevelConfig& config : game::LevelConfig::Dic()) {
        const std::filesystem::path doc = std::filesystem::path(dir) / (config.jsonIndex + ".json");
        // Rows whose document is absent from the directory are left out of the report.
        if (!std::filesystem::exists(doc)) continue;
        const std::filesystem::path solution = std::filesystem::path(dir) / "solutions" / (config.key + ".txt");
        rows.push_back(MeasureRow(dir, config.key, config.jsonIndex,
                                  std::filesystem::exists(solution) ? ReadText(solution) : std::string()));
    }
    return rows;
}

std::string FormatReport(const std::vector<ReportRow>& rows) {
    std::string out =
        "| level | document | objects | finish height | pulls to win | time (s) | closest call (s) |\n"
        "|---|---|---|---|---|---|---|\n";
    char line[256];
    for (const ReportRow& r : rows) {
        // A row that wasn't won leaves its last two cells blank, and searched tells a fruitless
        // search from a stored solution that didn't win.
        if (!r.won) {
            std::snprintf(line, sizeof line, "| %s | %s | %d | %.1f | no win%s | | |\n", r.row.c_str(), r.doc.c_str(),
                          r.objects, r.finishY, r.searched ? " found" : " (the solution fails)");
        } else if (r.closestCall < 0) {
            std::snprintf(line, sizeof line, "| %s | %s | %d | %.1f | %d | %.2f | none |\n", r.row.c_str(),
                          r.doc.c_str(), r.objects, r.finishY, r.pulls, r.seconds);
        } else {
            std::snprintf(line, sizeof line, "| %s | %s | %d | %.1f | %d | %.2f | %.2f (pull %d) |\n", r.row.c_str(),
                          r.doc.c_str(), r.objects, r.finishY, r.pulls, r.seconds, r.closestCall, r.closestPull);
        }
        out += line;
    }
    return out;
}

}  // namespace autoplay
