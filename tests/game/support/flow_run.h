#pragma once
// Whole runs of the real main scene (`corvelle --headless --data-dir D --input S
// --dump F ...`) in this process, on a level pack built from fixture documents
// and served from a resources folder searched before the shipped one. A run gives
// the dump at exit, the analytics events in order and the settings store.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/app_runner.h"
#include "engine/assets/resources.h"
#include "engine/json/json.h"
#include "engine/platform/ad_network.h"
#include "engine/store/settings_store.h"
#include "game/flow/game_ui.h"
#include "game/progress/user_data.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics.h"
#include "game/shell/data/game_options.h"
#include "game/shell/game_app.h"
#include "game/world/level_pack.h"

namespace game::testing {

struct FlowRun {
    int exitCode = 0;
    eng::Json dump;
    std::vector<std::string> events;  ///< analytics event names, in order
    std::string stdoutText;

    /// The dump node at a slash path of node names from a root object.
    const eng::Json* Node(const std::string& path) const {
        std::istringstream parts(path);
        std::string name;
        const eng::Json* level = dump.contains("objects") ? &dump["objects"] : nullptr;
        const eng::Json* found = nullptr;
        while (level && std::getline(parts, name, '/')) {
            found = nullptr;
            for (const eng::Json& n : *level) {
                if (n.value("name", "") == name) {
                    found = &n;
                    break;
                }
            }
            if (!found) return nullptr;
            level = found->contains("children") ? &(*found)["children"] : nullptr;
        }
        return found;
    }
    /// A component of a dump node by type; null when absent.
    static const eng::Json* Component(const eng::Json* node, const std::string& type) {
        if (!node || !node->contains("components")) return nullptr;
        for (const eng::Json& c : (*node)["components"]) {
            if (c.value("type", "") == type) return &c;
        }
        return nullptr;
    }
    /// The text of the label at `path` ("<missing>" without one).
    std::string Text(const std::string& path) const {
        const eng::Json* text = Component(Node(path), "Text");
        return text ? text->value("text", "") : "<missing>";
    }
    bool Active(const std::string& path) const {
        const eng::Json* n = Node(path);
        return n && n->value("activeInHierarchy", false);
    }
};

/// Paths of the dump.
inline const std::string kWindowRoot = "UIRoot(Clone)/#UpLayer/WindowRoot";
inline const std::string kGameUI = kWindowRoot + "/GameUI";

class FlowRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("corvelle-flow-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(Resources());
        savedRoots_ = eng::Resources::SearchRoots();
        std::vector<std::string> roots{Resources().string()};
        roots.insert(roots.end(), savedRoots_.begin(), savedRoots_.end());
        eng::Resources::SetSearchRoots(roots);
    }
    void TearDown() override {
        eng::Resources::SetSearchRoots(savedRoots_);
        GameUI::levelOverride.Get().reset();
        // A run installs the game's ad network and may switch the analytics echo on.
        eng::AdNetwork::Install(nullptr);
        ADSManager::ResetClassState();
        AnalyticsEventHelper::SetEcho(false);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::filesystem::path Resources() const { return dir_ / "res"; }
    std::filesystem::path DataDir() const { return dir_ / "data"; }
    static std::string Fixture(const std::string& name) { return std::string(CORVELLE_FIXTURES_DIR) + "/flow/" + name; }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    /// The level pack: level key -> fixture document.
    void UsePack(const std::vector<std::pair<std::string, std::string>>& levels) {
        std::vector<LevelPackEntry> entries;
        for (const auto& [key, file] : levels) entries.push_back({key, ReadFile(Fixture(file))});
        const std::vector<uint8_t> bytes = WriteLevelPack(static_cast<int32_t>(entries.size()), entries);
        std::ofstream(Resources() / "OfficialJson.bytes", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    /// An input script written from text.
    std::string Script(const std::string& text) {
        const auto path = dir_ / ("script-" + std::to_string(++scripts_) + ".txt");
        std::ofstream(path) << text;
        return path.string();
    }

    /// The command line of a headless run of `seconds` of game time on the data folder.
    CommandLine Options(float seconds, const std::string& script = "") const {
        CommandLine o;
        o.app.headless = true;
        o.app.frames = static_cast<int>(seconds * 60 + 0.5f);
        o.app.dataDir = DataDir().string();
        o.app.dump = (dir_ / "dump.json").string();
        o.game.input = script;
        o.game.ads = "always";
        return o;
    }

    /// Runs the game; `afterFrame` (optional) sees every frame after the game's own step.
    FlowRun Run(const CommandLine& line, std::function<void(eng::World&)> afterFrame = {}) {
        const eng::AppOptions& options = line.app;
        std::filesystem::remove(options.dump);
        eng::AppHooks hooks = MakeAppHooks(line.game);
        if (afterFrame) {
            auto own = hooks.afterFrame;
            hooks.afterFrame = [own, afterFrame](eng::World& w) {
                if (own) own(w);
                afterFrame(w);
            };
        }
        FlowRun run;
        ::testing::internal::CaptureStdout();
        run.exitCode = eng::RunApp(options, hooks);
        run.stdoutText = ::testing::internal::GetCapturedStdout();
        if (!options.dump.empty() && std::filesystem::exists(options.dump)) {
            run.dump = eng::Json::parse(ReadFile(options.dump));
        }
        std::istringstream lines(ReadFile((DataDir() / "analytics.jsonl").string()));
        for (std::string text; std::getline(lines, text);) {
            const eng::Json record = eng::Json::parse(text);
            if (record.value("type", "") == "event") run.events.push_back(record.value("name", ""));
        }
        return run;
    }

    /// Values of the run's settings store.
    int StoredInt(const std::string& key, int fallback) const {
        eng::SettingsStore store((DataDir() / "settings.db").string());
        return store.GetInt(key, fallback);
    }

    std::filesystem::path dir_;

private:
    std::vector<std::string> savedRoots_;
    int scripts_ = 0;
};

}  // namespace game::testing
