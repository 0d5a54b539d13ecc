/*
 * Measures level rows by playing them and prints the results as a table. BuildReport picks the
 * rows and their solutions, and MeasureRow takes each through a fixed order: load the level, find
 * a script, replay it to tie its events to frames, then probe its presses and play it with noise.
 * The later steps depend on those frames and on the replay having won. FormatReport only lays out
 * what the rows hold.
 */
#include "tools/autoplay/lib/report.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/json/json.h"
#include "game/replay/input_script.h"
#include "game/shell/data/level_config.h"
#include "tools/autoplay/lib/human_model.h"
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
    // InjectDue reports how many events it has just queued, and `next` walks the script by that
    // count, so each event gets the frame after which it was queued. When the level cannot begin,
    // the list comes back empty and the caller's outcome and seconds stay as they were.
    std::vector<TimedPointer> events;
    std::unique_ptr<GameDriver> driver = MakeDriver();
    std::string error;
    if (!driver->Begin(run, error)) return events;
    game::InputScriptPlayer player(script);
    size_t next = 0;
    auto take = [&](int frame) {
        const int due = player.InjectDue(driver->Clock());
        for (int i = 0; i < due; ++i, ++next) {
            events.push_back({frame, script[next].action, script[next].x, script[next].y});
        }
    };
    take(0);
    outcome = Outcome::Playing;
    // The game clock, not the frame count, ends a run that is neither won nor lost, at 180
    // seconds.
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
    // The press itself is left out, so the flight goes on as if it never came, and the probe at
    // each frame tells what a press there would have done.
    const std::vector<TimedPointer> before(events.begin(), events.begin() + static_cast<long>(tap));
    const int at = events[tap].frame;
    RolloutRequest request;
    request.events = &before;
    request.maxFrames = at + kWindowLook;
    // Sampling starts at frame 1 at the earliest: a press at frame 30 is studied over frames 1 to
    // 90.
    request.recordFrom = std::max(1, at - kWindowLook);
    request.probes = true;
    const RolloutResult r = Rollout(run, request);
    // A frame counts as equal only while the ball is still flying and the probe gives the same
    // kind of press on the same object.
    auto same = [&](const Sample& s, const Sample& ref) {
        return !s.ball.pinned && s.ball.outcome == Outcome::Playing && s.probe.kind == ref.probe.kind &&
               s.probe.object == ref.probe.object;
    };
    for (size_t i = 0; i < r.samples.size(); ++i) {
        if (r.samples[i].frame != at) continue;
        size_t lo = i, hi = i;
        while (lo > 0 && same(r.samples[lo - 1], r.samples[i])) --lo;
        while (hi + 1 < r.samples.size() && same(r.samples[hi + 1], r.samples[i])) ++hi;
        // The tighter side decides. If a press at frame 200 would do the same from 195 to 212, the
        // window is min(5, 12) = 5 frames. The scan stops at the first frame that differs, so a
        // later stretch with the same result does not count.
        return static_cast<int>(std::min(i - lo, hi - i));
    }
    // The run ended before it reached the press, so there is no sample to compare with.
    return 0;
}

// What can break the ball or refuse the pin, counted from the document.
int Hazards(const std::string& docText) {
    const std::optional<eng::Json> doc = eng::ParseJson(docText);
    if (!doc || !doc->is_object()) return 0;
    // The flag is compared as text, and the rising line adds one hazard however many blocks there
    // are.
    int hazards = eng::JsonTextAt(*doc, "RefreshDeathLine").value_or("") == "True" ? 1 : 0;
    auto root = doc->find("root");
    if (root == doc->end() || !root->is_array()) return hazards;
    for (const eng::Json& record : *root) {
        if (!record.is_object()) continue;
        const std::string type = eng::JsonTextAt(record, "type").value_or("");
        hazards += type == "MetalBlock" || type == "Spike" || type == "SpikeMover";
    }
    return hazards;
}

}  // namespace

// For example, 80 wins in 100 runs, 3 pulls and 4 hazards give 2 + 1.5 + 1 = 4.5.
float Difficulty(double winUnderNoise, int pulls, int hazards) {
    return static_cast<float>(10 * (1 - winUnderNoise) + pulls / 2.0 + hazards / 4.0);
}

ReportRow MeasureRow(const std::string& dir, const std::string& row, const std::string& doc,
                     const std::string& solution, const ReportOptions& options) {
    ReportRow out;
    out.row = row;
    out.doc = doc;
    LevelRun run;
    run.docPath = (std::filesystem::path(dir) / (doc + ".json")).string();
    run.levelKey = row;
    {
        // The block ends this driver's life before the search or the replays make their own, since
        // the game lives in statics.
        std::unique_ptr<GameDriver> driver = MakeDriver();
        std::string error;
        if (!driver->Begin(run, error)) return out;
        out.objects = driver->ObjectCount();
        out.finishY = driver->Ball().finish.y;
    }
    std::string script = solution;
    if (script.empty()) {
        const SearchResult found = Search(run, SearchOptions{});
        out.searched = true;
        // An early return leaves `won` false, which FormatReport prints as a row without a win.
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
        // AppendPull writes one Move per pull, so counting Moves counts pulls, and the count so
        // far is the number of the pull whose flight a later press belongs to.
        if (events[i].action == eng::PointerAction::Move) ++pulls;
        // A press released at once, with no drag between: a press in flight.
        const bool tap = events[i].action == eng::PointerAction::Down && i + 1 < events.size() &&
                         events[i + 1].action == eng::PointerAction::Up && events[i + 1].frame - events[i].frame <= 2;
        if (!tap) continue;
        const int window = PressWindow(run, events, i);
        // Strictly smaller, so of several equally tight presses the first is reported.
        if (window < closest) {
            closest = window;
            out.closestPull = pulls;
        }
    }
    out.pulls = pulls;
    // Frames become seconds at 60 a second: a window of 5 gives 0.08. With no press in flight the
    // field keeps its -1.
    if (closest < (1 << 30)) out.closestCall = closest / 60.0f;
    out.hazards = Hazards(ReadText(run.docPath));
    HumanPlan plan;
    // A script that does not win has no plan worth straying from, so the noisy runs are skipped.
    if (options.noiseRuns > 0 && out.won && ReadHumanPlan(run, script, plan, error)) {
        const NoiseRate rate = WinUnderNoise(run, plan, HumanNoise{}, options.noiseRuns, options.jobs);
        out.noiseWins = rate.wins;
        out.noiseRuns = rate.runs;
    }
    // Without noisy runs the win rate counts as 0, and the first term adds its full 10.
    out.difficulty =
        Difficulty(out.noiseRuns > 0 ? static_cast<double>(out.noiseWins) / out.noiseRuns : 0, out.pulls, out.hazards);
    return out;
}

std::vector<ReportRow> BuildReport(const std::string& dir, const ReportOptions& options) {
    std::vector<ReportRow> rows;
    for (const game::LevelConfig& config : game::LevelConfig::Dic()) {
        const std::filesystem::path doc = std::filesystem::path(dir) / (config.jsonIndex + ".json");
        // Table rows whose document is not in the folder are left out of the report.
        if (!std::filesystem::exists(doc)) continue;
        const std::filesystem::path solution = std::filesystem::path(dir) / "solutions" / (config.key + ".txt");
        // Documents go by jsonIndex but solutions by row key, so rows that share a document can
        // have their own solutions. Empty text makes MeasureRow search.
        rows.push_back(MeasureRow(dir, config.key, config.jsonIndex,
                                  std::filesystem::exists(solution) ? ReadText(solution) : std::string(), options));
    }
    return rows;
}

std::string FormatReport(const std::vector<ReportRow>& rows) {
    std::string out =
        "| level | document | objects | finish height | pulls to win | time (s) | closest call (s) | hazards | "
        "win under noise | difficulty |\n"
        "|---|---|---|---|---|---|---|---|---|---|\n";
    char line[320];
    for (const ReportRow& r : rows) {
        if (!r.won) {
            std::snprintf(line, sizeof line, "| %s | %s | %d | %.1f | no win%s | | | %d | | |\n", r.row.c_str(),
                          r.doc.c_str(), r.objects, r.finishY, r.searched ? " found" : " (the solution fails)",
                          r.hazards);
            out += line;
            continue;
        }
        char call[48] = "none";
        // A negative closest call means no press in flight, and the cell keeps "none".
        if (r.closestCall >= 0) std::snprintf(call, sizeof call, "%.2f (pull %d)", r.closestCall, r.closestPull);
        char noise[48] = "";
        if (r.noiseRuns > 0) {
            // 83 wins in 100 runs print as "83 % of 100"; without runs the cell stays blank.
            std::snprintf(noise, sizeof noise, "%.0f %% of %d", 100.0 * r.noiseWins / r.noiseRuns, r.noiseRuns);
        }
        std::snprintf(line, sizeof line, "| %s | %s | %d | %.1f | %d | %.2f | %s | %d | %s | %.1f |\n", r.row.c_str(),
                      r.doc.c_str(), r.objects, r.finishY, r.pulls, r.seconds, call, r.hazards, noise, r.difficulty);
        out += line;
    }
    return out;
}

}  // namespace autoplay
