// The difficulty table's row: the solution replayed, its hazards counted from
// the document, its plan played by a straying human, and the sum of the three.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/game/levels/official_levels.h"
#include "tools/autoplay/lib/report.h"

namespace game::testing {
namespace {

int Occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

TEST(ReportTest, ARowShowsItsWinUnderNoiseHazardsAndDifficulty) {
    autoplay::ReportOptions options;
    options.noiseRuns = 8;
    options.jobs = 2;
    const autoplay::ReportRow row =
        autoplay::MeasureRow(OfficialDir(), "1010", "1010", ReadText(SolutionFile(1010)), options);
    ASSERT_TRUE(row.won);
    // 1010: spikes and metal in front of the pillar, no rising line and nothing moving.
    const std::string doc = ReadText(OfficialDoc("1010"));
    const int hazards = Occurrences(doc, "\"type\":\"Spike\"") + Occurrences(doc, "\"type\":\"MetalBlock\"");
    ASSERT_GT(hazards, 0);
    EXPECT_EQ(row.hazards, hazards);
    EXPECT_EQ(row.noiseRuns, 8);
    EXPECT_LE(row.noiseWins, 8);
    EXPECT_FLOAT_EQ(row.difficulty, autoplay::Difficulty(row.noiseWins / 8.0, row.pulls, row.hazards));
    EXPECT_FLOAT_EQ(autoplay::Difficulty(1, 4, 2), 2.5f);
    EXPECT_FLOAT_EQ(autoplay::Difficulty(0.5, 0, 0), 5);

    const std::string table = autoplay::FormatReport({row});
    EXPECT_NE(table.find("| hazards | win under noise | difficulty |"), std::string::npos) << table;
    char cells[64];
    std::snprintf(cells, sizeof cells, "| %d | %.0f %% of 8 | %.1f |", hazards, row.noiseWins * 100.0 / 8,
                  row.difficulty);
    EXPECT_NE(table.find(cells), std::string::npos) << table;
}

}  // namespace
}  // namespace game::testing
