#pragma once
// The ground of the world tests: a World with a memory-only settings store and
// the log captured, an empty object catalogue that tests fill with templates
// built from JSON, a stand-in for the in-game window that records its calls, and
// a ball tagged "Player".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/prefab.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/settings_store.h"
#include "game/player/player_ball.h"
#include "game/world/obj_setting.h"
#include "game/world/stage.h"
#include "game/world/world_links.h"
#include "support/log_capture.h"

namespace game::testing {

/// Records what level objects ask of the in-game window.
class RecordingWindow : public InGameWindow {
public:
    struct Score {
        int score;
        int level;
        bool operator==(const Score&) const = default;
    };
    void ShowScore(int score, int scoreLevel) override { scores.push_back({score, scoreLevel}); }
    void ShowRingTest(int ring) override { rings.push_back(ring); }
    std::vector<Score> scores;
    std::vector<int> rings;
};

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SettingsStore::Install(&store);
        world = std::make_unique<eng::World>();
        // Tests choose their own catalogue; the shipped one is checked on its own.
        catalogue = ObjSetting::inst();
        catalogue->gameObjData.clear();
        catalogue->decorationList.clear();
        catalogue->decorationInterval = 10;
        catalogue->decorationPosX = 4.5f;
    }
    void TearDown() override {
        InGameWindow::Register(nullptr, nullptr);
        world.reset();
        eng::SettingsStore::Install(nullptr);
    }

    /// A template tree from JSON text (owned by the world's resources).
    eng::SceneObject* Template(const std::string& json) {
        std::string error;
        eng::SceneObject* t = eng::BuildTemplate(eng::Json::parse(json), &error);
        EXPECT_NE(t, nullptr) << error;
        return t;
    }
    /// Adds a catalogue entry whose template is built from JSON text.
    eng::SceneObject* AddEntry(const std::string& name, const std::string& json) {
        eng::SceneObject* t = Template(json);
        GameObjData data;
        data.name = name;
        data.EditorShowName = name;
        data.trans = t;
        catalogue->gameObjData.push_back(data);
        return t;
    }
    /// A plain kinematic level object template with `component` on its root.
    static std::string Obj(const std::string& component, const std::string& extra = "") {
        return R"({"name":"T","components":[{"type":")" + component + R"("})" + extra +
               R"(,{"type":"Rigidbody","isKinematic":true,"useGravity":false},{"type":"BoxCollider"}]})";
    }

    /// A ball tagged "Player" with body, collider and the PlayerBall component.
    PlayerBall* MakeBall(const eng::Vec3& position = eng::Vec3(0, 2, -6)) {
        eng::SceneObject* ball = eng::SceneObject::Create("Ball");
        ball->SetTag("Player");
        ball->GetTransform()->SetPosition(position);
        auto* body = ball->AddComponent<eng::Rigidbody>();
        body->SetUseGravity(false);
        ball->AddComponent<eng::SphereCollider>();
        eng::SceneObject::Create("mode", ball->GetTransform());  // the model holder
        return ball->AddComponent<PlayerBall>();
    }
    /// Opens the recording window (owned by a scene object of this world).
    RecordingWindow& OpenWindow() {
        windowOwner = eng::SceneObject::Create("GameUI");
        InGameWindow::Register(windowOwner, &window);
        return window;
    }

    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world->Frame(dt);
    }
    /// Runs frames until `seconds` of game time have passed.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    /// Lines logged at `level` that contain `text`.
    int CountLogs(eng::LogLevel level, std::string_view text) const { return logs.Count(level, text); }

    eng::SettingsStore store{""};
    std::unique_ptr<eng::World> world;
    testsupport::LogCapture logs;  // everything logged while the test runs (the log is on)
    ObjSetting* catalogue = nullptr;
    RecordingWindow window;
    eng::SceneObject* windowOwner = nullptr;
};

}  // namespace game::testing
