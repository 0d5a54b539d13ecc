#pragma once
// A World with a memory-only settings store installed and the log captured: the
// ground every game test fixture stands on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "tests/support/frames.h"
#include "tests/support/log_capture.h"

namespace game::testing {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SettingsStore::Install(&store);
        world = std::make_unique<eng::World>();
    }
    void TearDown() override {
        world.reset();
        eng::SettingsStore::Install(nullptr);
    }

    /// Ends the world and starts a fresh one (the old one goes first, so the new
    /// one never refers back to it).
    void NewWorld() {
        world.reset();
        world = std::make_unique<eng::World>();
    }

    /// Runs `n` frames of `dt` seconds.
    void Frames(int n, float dt = testsupport::kFrame) { testsupport::RunFrames(*world, n, dt); }
    /// Runs frames of 1/60 s until `seconds` of game time have passed.
    void RunFor(double seconds) { testsupport::RunSeconds(*world, seconds); }

    /// Lines logged at `level` that contain `text`.
    int CountLogs(eng::LogLevel level, std::string_view text) const { return logs.Count(level, text); }

    eng::SettingsStore store{""};
    std::unique_ptr<eng::World> world;
    testsupport::LogCapture logs;  // everything logged while the test runs (the log is on)
};

}  // namespace game::testing
