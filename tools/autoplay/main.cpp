// corvelle-autoplay: finds a winning input script for a level row by playing the
// real game headless (the main scene's game, as `corvelle --play-doc DOC --flow
// --level N` plays it), and reports the difficulty of a folder of levels.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/json/number_text.h"
#include "game/world/level_check.h"
#include "game/world/play_doc.h"
#include "tools/autoplay/lib/attempt_pool.h"
#include "tools/autoplay/lib/human_model.h"
#include "tools/autoplay/lib/naive.h"
#include "tools/autoplay/lib/replay.h"
#include "tools/autoplay/lib/report.h"
#include "tools/autoplay/lib/search.h"
#include "tools/autoplay/lib/widen.h"

namespace {

// Reads the whole command line into plain locals first, then picks one job in a fixed order: the
// document check, the folder report, noise replay, widening, naive play, and a search when none of
// these was asked for. The jobs that play one level share a LevelRun, which carries the document,
// the seed and the level key. Scripts travel between the steps as text and are read back into
// plans by ReadHumanPlan, so what is measured is what a file would hold. The exit code is 2 for a
// bad command line and 1 for a job that failed.
constexpr const char* kUsage =
    "usage: corvelle-autoplay DOC.json [--level N] [--seed S] [--beam W] [--jobs J] [--log] [--first-win]\n"
    "           --out SCRIPT\n"
    "           search a winning input script for DOC played on level N (default: the\n"
    "           document's own key); print the pulls, the time to win and the closest call.\n"
    "           J attempts are played at once (default: one per core); the script is the\n"
    "           same for every J\n"
    "       corvelle-autoplay DOC.json [--level N] --naive --out SCRIPT\n"
    "           play full pulls with a press at the top of each flight, and say how that ends\n"
    "       corvelle-autoplay DOC.json [--level N] --widen SCRIPT --out WIDENED [--runs R]\n"
    "           move each pull of a winning SCRIPT to the middle of the strengths that\n"
    "           still win, and each press in flight to the middle of its moments, and\n"
    "           count the wins under noise before and after (the search does this to\n"
    "           every win it finds, unless --first-win)\n"
    "       corvelle-autoplay DOC.json [--level N] --noise SCRIPT [--runs R]\n"
    "           play SCRIPT's plan R times (default 100) as a human would, each press and\n"
    "           release within 3 frames and each pull within 15 px, and count the wins\n"
    "       corvelle-autoplay --check DOC.json...\n"
    "           check that every object can do in play what its kind promises; one\n"
    "           line per problem, exit code 1 when a document has any\n"
    "       corvelle-autoplay --report DIR [--runs R] [--jobs J]\n"
    "           a table of every level row whose document is in DIR, measured by\n"
    "           replaying DIR/solutions/ROW.txt (searched when missing): pulls, time,\n"
    "           closest call, hazards, the share of R runs (default 100) a human who\n"
    "           strays as --noise does still wins, and a difficulty of\n"
    "           10 x (1 - that share) + pulls / 2 + hazards / 4\n";

// Long enough for any level of the set to be won by a player who can win it.
constexpr double kNaiveSeconds = 120;

// Hands back the exit code, so a caller can refuse and leave in one statement. An empty problem
// prints the usage text alone. Both go to stderr, which keeps stdout for results; --help prints
// the same text to stdout itself.
int Usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "corvelle-autoplay: %s\n", problem.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

// Replaces what was at the path. Binary mode keeps the script's newlines as they are on every
// platform. A file that would not open leaves the stream failed and the insertion does nothing, so
// the one test afterwards covers that case too.
bool WriteScript(const std::string& script, const std::string& out) {
    std::ofstream file(out, std::ios::binary);
    file << script;
    if (file) return true;
    std::fprintf(stderr, "corvelle-autoplay: cannot write %s\n", out.c_str());
    return false;
}

// A lost or unfinished game still counts as a completed job: its script is written and the exit
// code is 0. Only a game that did not start, or a script that could not be written, gives 1.
int PlayNaive(const autoplay::LevelRun& run, const std::string& out) {
    const autoplay::NaiveResult result = autoplay::PlayNaive(run, kNaiveSeconds);
    if (!result.started) {
        std::fprintf(stderr, "corvelle-autoplay: %s\n", result.error.c_str());
        return 1;
    }
    if (!WriteScript(result.script, out)) return 1;
    const char* how = result.outcome == autoplay::Outcome::Success ? "won"
                      : result.outcome == autoplay::Outcome::Fail  ? "lost"
                                                                   : "still playing";
    std::printf("level %s, naive: %s after %d pulls at %.2f s\n", run.levelKey.c_str(), how, result.pulls,
                result.seconds);
    return 0;
}

// Measures any script that can be read as a plan. One that does not win without noise is still
// played under noise, and the printed line says so, whereas the rate in WidenFile scores such a
// script as zero wins without playing it.
int PlayNoisy(const autoplay::LevelRun& run, const std::string& scriptPath, int runs, int jobs) {
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "corvelle-autoplay: cannot read %s\n", scriptPath.c_str());
        return 1;
    }
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    autoplay::HumanPlan plan;
    std::string error;
    if (!autoplay::ReadHumanPlan(run, script, plan, error)) {
        std::fprintf(stderr, "corvelle-autoplay: %s\n", error.c_str());
        return 1;
    }
    // Default-built noise, the same as WidenScript and WidenFile use, so the rates printed by the
    // different modes can be compared.
    const autoplay::NoiseRate rate = autoplay::WinUnderNoise(run, plan, autoplay::HumanNoise{}, runs, jobs);
    std::printf("level %s: %s; won %d of %d runs under noise (%.0f %%)\n", run.levelKey.c_str(),
                plan.won ? "the script wins" : "the script itself does not win", rate.wins, rate.runs,
                100 * rate.Rate());
    return 0;
}

// The script widened (widen.h), when its widened form still wins when replayed
// as --input plays it; else the script as it was. `moved` says what changed.
std::string WidenScript(const autoplay::LevelRun& run, const std::string& script, int jobs, std::string& moved) {
    autoplay::HumanPlan plan;
    std::string error;
    // Set before the first early return, so the caller has something to print whichever way this
    // ends. Only the two later assignments replace it.
    moved = "not widened";
    if (!autoplay::ReadHumanPlan(run, script, plan, error) || !plan.won) return script;
    // The first line with its newline. In a script without a newline find gives npos, npos + 1
    // wraps to 0, and the header comes out empty.
    const std::string header = script.substr(0, script.find('\n') + 1);
    // The old first line is carried over only when it starts with '#'. A script that opens
    // straight with input gets "# widened" instead; otherwise its first input line would stand in
    // the new script as a header.
    const autoplay::WidenResult widened =
        autoplay::Widen(run, plan, header.rfind('#', 0) == 0 ? header : std::string("# widened\n"), jobs);
    if (!widened.won) return script;
    // The limit is twice the original time to win plus 20 seconds, with frames counted at 60 a
    // second: a win at frame 1800 is 30 s, so the replay may take 80 s. A widened plan may win
    // later than the old one, but not without bound.
    const autoplay::ReplayResult replay = autoplay::ReplayScript(run, widened.script, plan.winFrame / 60.0 * 2 + 20);
    if (replay.outcome != autoplay::Outcome::Success) return script;
    // Each move was judged on a sample: the whole measure, of the plan the written
    // script holds (as --report reads it), has the last word.
    autoplay::HumanPlan written;
    if (!autoplay::ReadHumanPlan(run, widened.script, written, error) || !written.won) return script;
    const autoplay::HumanNoise noise;
    // Both plans get the same noise and the same number of runs, so the bare win counts can be
    // compared. The number is kNoiseRuns whatever --runs says.
    const int before = autoplay::WinUnderNoise(run, plan, noise, autoplay::kNoiseRuns, jobs).wins;
    const int after = autoplay::WinUnderNoise(run, written, noise, autoplay::kNoiseRuns, jobs).wins;
    // A tie keeps the widened plan: 90 wins before and 90 after still returns the new script, 89
    // after returns the old one.
    if (after < before) {
        moved = "not widened (the widened plan won less often under noise)";
        return script;
    }
    moved = std::to_string(widened.pullsMoved) + " pulls and " + std::to_string(widened.pressesMoved) +
            " presses moved to the middle of their windows";
    return widened.script;
}

// Widens a winning script and says what the human model makes of it before and after.
int WidenFile(const autoplay::LevelRun& run, const std::string& scriptPath, const std::string& out, int runs,
              int jobs) {
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "corvelle-autoplay: cannot read %s\n", scriptPath.c_str());
        return 1;
    }
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string moved;
    // When nothing could be widened this is the original text, so the output file is written
    // either way and `moved` tells which it holds.
    const std::string widened = WidenScript(run, script, jobs, moved);
    if (!WriteScript(widened, out)) return 1;
    // A script that cannot be read or does not win is scored as 0 wins out of `runs` instead of
    // ending the command, so the before and after line can still be printed.
    auto rate = [&](const std::string& text) {
        autoplay::HumanPlan plan;
        std::string error;
        if (!autoplay::ReadHumanPlan(run, text, plan, error) || !plan.won) return autoplay::NoiseRate{runs, 0};
        return autoplay::WinUnderNoise(run, plan, autoplay::HumanNoise{}, runs, jobs);
    };
    // Measured afresh with the --runs count, for the printed line only. The choice between the two
    // scripts was already made inside WidenScript on its own count, so with a small --runs the two
    // figures here may seem to disagree with it.
    const autoplay::NoiseRate before = rate(script), after = rate(widened);
    std::printf("level %s: %s; won under noise %d of %d before, %d of %d after\n", run.levelKey.c_str(), moved.c_str(),
                before.wins, before.runs, after.wins, after.runs);
    return 0;
}

// The level check of each document; 0 when all pass.
int CheckDocuments(const std::vector<std::string>& docs) {
    eng::World world;
    // Built once and used for every document of the call.
    const game::LevelCheckRules rules = game::GameLevelCheckRules();
    int failed = 0;
    for (const std::string& doc : docs) {
        std::string text, error;
        // An unreadable document counts as failed and the loop goes on, so one bad path does not
        // hide the results of the others.
        if (!game::ReadLevelDocumentFile(doc, text, error)) {
            std::fprintf(stderr, "corvelle-autoplay: %s\n", error.c_str());
            ++failed;
            continue;
        }
        const std::vector<game::LevelProblem> problems = game::CheckLevelDocument(text, rules);
        if (problems.empty()) {
            std::printf("%s: passes\n", doc.c_str());
            continue;
        }
        ++failed;
        std::printf("%s: %zu problem%s\n%s", doc.c_str(), problems.size(), problems.size() == 1 ? "" : "s",
                    game::FormatLevelProblems(problems).c_str());
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("");
    // Thousands of attempts: the game's own log lines would drown the result.
    eng::Log::SetEnabled(false);
    // Every game it plays is a new World of the same files: read them once.
    eng::Resources::ShareFilesAcrossWorlds(true);
    // For these strings, empty means the option was not given; the choice of job below rests on
    // that.
    std::string doc, out, reportDir;
    std::optional<long long> level;
    autoplay::SearchOptions options;
    bool naive = false;
    bool check = false;
    std::string noisy, widen;
    bool firstWin = false;
    int runs = autoplay::kNoiseRuns;
    std::vector<std::string> checked;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves the loop index past it, so the loop does not meet the
        // value again as an option or a document. The value is taken whatever it looks like:
        // "--out --log" names a file "--log". Nothing is returned when the option came last.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)what;
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--out" || a == "--report" || a == "--noise" || a == "--widen") {
            auto v = value(a.c_str());
            if (!v) return Usage(a + " needs a path");
            (a == "--out" ? out : a == "--report" ? reportDir : a == "--noise" ? noisy : widen) = *v;
        } else if (a == "--first-win") {
            firstWin = true;
        } else if (a == "--level" || a == "--seed" || a == "--beam" || a == "--jobs" || a == "--runs") {
            auto v = value(a.c_str());
            const std::optional<long long> n = v ? eng::ParseInt(*v) : std::nullopt;
            // Besides bounding the work, these caps keep the narrowing to int below lossless. Only
            // the seed may use the full range, and it is stored in 64 bits.
            const long long most = a == "--level"  ? 100000
                                   : a == "--beam" ? 200
                                   : a == "--jobs" ? 1024
                                   : a == "--runs" ? 100000
                                                   : std::numeric_limits<long long>::max();
            // A missing value and one that is no number both end here; the message quotes the
            // value only if there was one. As 1 is the least accepted, a job count of 0 further
            // down can only mean that --jobs was not given.
            if (!n || *n < 1 || *n > most) {
                return Usage(a + " needs a positive whole number, from 1 to " + std::to_string(most) +
                             (v ? ", not \"" + eng::ShortForMessage(*v) + "\"" : ""));
            }
            if (a == "--level") level = n;
            else if (a == "--seed") options.seed = static_cast<uint64_t>(*n);
            else if (a == "--jobs") options.jobs = static_cast<int>(*n);
            else if (a == "--runs") runs = static_cast<int>(*n);
            else options.beamWidth = static_cast<int>(*n);
        } else if (a == "--naive") {
            naive = true;
        } else if (a == "--check") {
            check = true;
        } else if (a == "--log") {
            options.log = true;
        } else if (!a.empty() && a[0] == '-') {
            return Usage("unknown option " + a);
        } else if (check) {
            // Takes effect only once --check has been seen. A document named before it goes to
            // `doc`, and a second one before it is refused.
            checked.push_back(a);
        } else if (doc.empty()) {
            doc = a;
        } else {
            return Usage("one level document at a time");
        }
    }
    if (check) {
        // Puts a document named ahead of --check back in its place: "A.json --check B.json" checks
        // A, then B.
        if (!doc.empty()) checked.insert(checked.begin(), doc);
        if (!out.empty() || !reportDir.empty() || naive || level) return Usage("--check takes level documents only");
        if (checked.empty()) return Usage("--check needs a level document");
        return CheckDocuments(checked);
    }
    if (!reportDir.empty()) {
        if (!doc.empty() || !out.empty()) return Usage("--report takes a folder and nothing else");
        autoplay::ReportOptions report;
        report.noiseRuns = runs;
        report.jobs = options.jobs > 0 ? options.jobs : autoplay::DefaultJobs();
        std::fputs(autoplay::FormatReport(autoplay::BuildReport(reportDir, report)).c_str(), stdout);
        return 0;
    }
    if (doc.empty()) return Usage("no level document");
    // Noise replay only prints a rate; the other jobs that get this far write a script.
    if (out.empty() && noisy.empty()) return Usage("--out SCRIPT is needed");
    autoplay::LevelRun run;
    run.docPath = doc;
    run.seed = options.seed;
    if (level) {
        // Level numbers wrap round a hundred rows, keyed 1001 to 1100: level 1 gives 1001, 100
        // gives 1100, 101 gives 1001 again and 250 gives 1050. Taking 1 off before the remainder
        // is what keeps level 100 on the last row.
        run.levelKey = std::to_string(((*level - 1) % 100) + 1001);
    } else {
        // The key is the file name up to its first dot, so "levels/1042.old.json" gives "1042".
        // Without a slash the whole path is the name, and without a dot the whole name is the key.
        const size_t slash = doc.find_last_of('/');
        std::string name = doc.substr(slash == std::string::npos ? 0 : slash + 1);
        run.levelKey = name.substr(0, name.find('.'));
    }
    const int jobs = options.jobs > 0 ? options.jobs : autoplay::DefaultJobs();
    // The order settles which job runs when several were asked for: noise goes before widening,
    // and widening before naive play.
    if (!noisy.empty()) return PlayNoisy(run, noisy, runs, jobs);
    if (!widen.empty())
        return out.empty() ? Usage("--widen needs --out SCRIPT") : WidenFile(run, widen, out, runs, jobs);
    if (naive) return PlayNaive(run, out);
    const autoplay::SearchResult result = autoplay::Search(run, options);
    if (!result.error.empty()) {
        std::fprintf(stderr, "corvelle-autoplay: %s\n", result.error.c_str());
        return 1;
    }
    // Returns before anything is written, so a script already at the output path stays as it was.
    if (!result.won) {
        std::fprintf(stderr, "corvelle-autoplay: no win found for %s on level %s (%d attempts)\n", doc.c_str(),
                     run.levelKey.c_str(), result.rollouts);
        return 1;
    }
    // The first win found sits at the edge of its windows (the grid's first strength
    // that reached, the press that held): the plan written is the widened one.
    std::string moved = "not widened (--first-win)";
    const std::string script = firstWin ? result.script : WidenScript(run, result.script, jobs, moved);
    if (!WriteScript(script, out)) return 1;
    // These figures describe the win the search found. When the script written is the widened one,
    // its own time and closest call can differ.
    std::printf("level %s: won in %d pulls at %.2f s; closest call %.2f s (pull %d); %d attempts", run.levelKey.c_str(),
                result.pulls, result.winSeconds, result.closestCall, result.closestPull, result.rollouts);
    // A gap of 1e8 or more is taken as nothing to report, and that part of the line is left out.
    if (result.lineGap < 1e8f) std::printf("; least height over the rising line %.2f", result.lineGap);
    std::printf("; %s\n", moved.c_str());
    return 0;
}
