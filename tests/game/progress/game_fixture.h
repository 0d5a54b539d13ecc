#pragma once
// A World with a memory-only settings store installed and the log captured: the
// ground the progress, boot and utility tests stand on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"

namespace game::testing {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SettingsStore::Install(&store);
        world = std::make_unique<eng::World>();
        eng::Log::SetEnabled(true);
        oldSink = eng::Log::SetSink([this](eng::LogLevel level, std::string_view text) {
            logs.emplace_back(level, std::string(text));
        });
    }
    void TearDown() override {
        world.reset();
        eng::Log::SetSink(std::move(oldSink));
        eng::Log::SetEnabled(true);
        eng::SettingsStore::Install(nullptr);
    }

    /// Ends the world and starts a fresh one (the old one goes first, so the new
    /// one never refers back to it).
    void NewWorld() {
        world.reset();
        world = std::make_unique<eng::World>();
    }

    /// Lines logged at `level` that contain `text`.
    int CountLogs(eng::LogLevel level, std::string_view text) const {
        int n = 0;
        for (const auto& [l, line] : logs) n += (l == level && line.find(text) != std::string::npos);
        return n;
    }

    eng::SettingsStore store{""};
    std::unique_ptr<eng::World> world;
    std::vector<std::pair<eng::LogLevel, std::string>> logs;
    eng::LogSink oldSink;
};

}  // namespace game::testing
