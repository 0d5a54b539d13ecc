// The desktop analytics file follows the run's data folder unless given one.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/data_folder.h"
#include "engine/platform/desktop_analytics.h"

namespace {

namespace fs = std::filesystem;

// Sends analytics events under three folder settings and counts the lines in each resulting file,
// one line to an event. The data folder is process-wide state, while SetFolder belongs to one
// analytics object and wins over it.
int Lines(const fs::path& file) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

TEST(DesktopAnalyticsTest, LinesGoToTheDataFolderUnlessAFolderIsSet) {
    const fs::path root = fs::temp_directory_path() / ("corvelle-desktop-analytics-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "run");
    fs::create_directories(root / "own");

    eng::DesktopAnalytics analytics;
    // This event must not turn up later: were it kept, the count for the run folder would be 3.
    analytics.Send("nowhere", {});  // neither folder: dropped
    eng::DataFolder::Set((root / "run").string());
    analytics.Start("com.corvelle.test");
    analytics.Send("click_skin", {});
    analytics.SetFolder((root / "own").string());
    analytics.Send("click_coin", {{"from", "shop"}});
    // Clears the shared setting so that later tests do not write into the folder removed below.
    eng::DataFolder::Set("");

    // Start writes a line of its own, which together with click_skin makes 2.
    EXPECT_EQ(Lines(root / "run" / "analytics.jsonl"), 2);
    EXPECT_EQ(Lines(root / "own" / "analytics.jsonl"), 1);
    fs::remove_all(root);
}

}  // namespace
