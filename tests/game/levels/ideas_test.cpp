// Every level shows its idea in play: levels/official/ideas.txt lists, for each
// document, the moments its idea is made of (a pane shattered, a box burst, a
// ring passed...), and each row's stored solution, replayed through the in-game
// window as the main scene plays the row, makes every one of them happen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app_runner.h"
#include "game/shell/data/game_options.h"
#include "game/shell/game_app.h"
#include "game/world/play_events.h"
#include "game/world/stage.h"
#include "tests/game/levels/official_levels.h"

namespace game::testing {
namespace {

constexpr int kReplayFrames = 60 * 120;

/// The notes file: "KEY word word ..." per document ("-" for none), '#' comments.
/// Unknown words and repeated keys fail the test that reads them.
std::map<std::string, std::vector<PlayEvent>> ReadIdeas() {
    std::map<std::string, std::vector<PlayEvent>> ideas;
    std::istringstream in(ReadText(OfficialDir() + "/ideas.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string key, word;
        if (!(words >> key)) continue;
        EXPECT_EQ(ideas.count(key), 0u) << "ideas.txt names " << key << " twice";
        std::vector<PlayEvent>& events = ideas[key];
        while (words >> word) {
            if (word == "-") continue;
            const auto e = PlayEvents::FromName(word);
            EXPECT_TRUE(e.has_value()) << "ideas.txt, " << key << ": not a moment of play: " << word;
            if (e) events.push_back(*e);
        }
    }
    return ideas;
}

TEST(IdeasTest, EveryDocumentTheTablePlaysHasItsIdeaNoted) {
    const auto ideas = ReadIdeas();
    for (const std::string& key : TableDocumentKeys()) EXPECT_EQ(ideas.count(key), 1u) << key;
    EXPECT_EQ(ideas.size(), TableDocumentKeys().size());
}

class RowIdeaTest : public ::testing::TestWithParam<int> {};

TEST_P(RowIdeaTest, TheRowsSolutionShowsItsDocumentsIdea) {
    const int row = GetParam();
    const LevelConfig* config = LevelConfig::Tem(row);
    ASSERT_NE(config, nullptr);
    const auto ideas = ReadIdeas();
    const auto idea = ideas.find(config->jsonIndex);
    ASSERT_NE(idea, ideas.end()) << config->jsonIndex << " is not in ideas.txt";

    const auto dataDir = std::filesystem::temp_directory_path() /
                         ("corvelle-idea-test-" + std::to_string(::getpid()) + "-" + std::to_string(row));
    CommandLine options;
    options.app.headless = true;
    options.app.frames = kReplayFrames;
    options.app.dataDir = dataDir.string();
    options.app.seed = 1;
    options.game.playDoc = OfficialDoc(config->jsonIndex);
    options.game.flow = true;
    options.game.level = row - 1000;
    options.game.input = SolutionFile(row);
    eng::AppHooks hooks = MakeAppHooks(options.game);
    hooks.exitCode = [] {
        Stage* stage = Stage::CurWorldInst.Get();
        return stage && stage->gameState() != GameState::Starting ? 0 : -1;
    };
    // What happened, read as the game ends (before the world goes).
    std::map<PlayEvent, int> seen;
    auto finish = hooks.finish;
    hooks.finish = [&](eng::World& world) {
        for (int e = 0; e < static_cast<int>(PlayEvent::Count); ++e)
            seen[static_cast<PlayEvent>(e)] = PlayEvents::Count(static_cast<PlayEvent>(e));
        if (finish) finish(world);
    };
    EXPECT_EQ(eng::RunApp(options.app, hooks), 0);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);

    std::string happened;
    for (const auto& [e, n] : seen)
        if (n > 0) happened += " " + std::string(PlayEvents::Name(e)) + " x" + std::to_string(n);
    for (PlayEvent e : idea->second) {
        EXPECT_GT(seen[e], 0) << "row " << row << " (document " << config->jsonIndex << "): its solution shows no "
                              << PlayEvents::Name(e) << "; it shows" << (happened.empty() ? " nothing" : happened);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RowIdeaTest, ::testing::Range(1001, 1101));

}  // namespace
}  // namespace game::testing
