#pragma once
// The difficulty table of a folder of levels: for every level row of the level
// table whose document is in the folder, the objects, the height of the finish,
// and, from the row's solution replayed, the pulls, the time to win and the
// closest call (the narrowest press window of the solution: how many seconds
// earlier or later its tightest press could have come and still held), and how
// hard it is for a person: the share of runs a human who strays a little
// (human_model.h) still wins, the hazards, and a difficulty that sums them up.

#include <string>
#include <vector>

namespace autoplay {

struct ReportRow {
    std::string row;
    std::string doc;
    int objects = 0;
    float finishY = 0;
    bool won = false;       ///< the solution wins (or, without one, a search found a win)
    bool searched = false;  ///< no solution file: the row was searched
    int pulls = 0;
    double seconds = 0;
    float closestCall = -1;  ///< seconds; -1 when the solution presses nothing in flight
    int closestPull = 0;
    int hazards = 0;    ///< metal, spikes and moving spikes, and the rising death line
    int noiseWins = 0;  ///< of noiseRuns runs by a human who strays (human_model.h)
    int noiseRuns = 0;
    float difficulty = 0;  ///< Difficulty()
};

/// 10 for a row no straying human wins, plus a half per pull and a quarter per
/// hazard: 10 × (1 − win-under-noise) + pulls / 2 + hazards / 4.
float Difficulty(double winUnderNoise, int pulls, int hazards);

struct ReportOptions {
    int noiseRuns = 100;  ///< noisy runs per row (0: none)
    int jobs = 1;         ///< noisy runs played at once
};

/// Measures one row: `solution` is the script text (empty: search for one).
ReportRow MeasureRow(const std::string& dir, const std::string& row, const std::string& doc,
                     const std::string& solution, const ReportOptions& options = {});

/// Every row of the level table whose document is DIR/KEY.json, in table order,
/// using DIR/solutions/ROW.txt where it exists.
std::vector<ReportRow> BuildReport(const std::string& dir, const ReportOptions& options = {});

/// The table in Markdown.
std::string FormatReport(const std::vector<ReportRow>& rows);

}  // namespace autoplay
