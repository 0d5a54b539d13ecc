#pragma once
// The ground of the world tests: the game fixture (a World, a memory-only
// settings store, the log captured) with an empty object catalogue that tests
// fill with templates built from JSON, a stand-in for the in-game window that
// records its calls, and a ball tagged "Player".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/prefab.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/player/player_ball.h"
#include "game/shell/data/obj_setting.h"
#include "game/world/stage.h"
#include "game/world/world_links.h"
#include "tests/game/support/game_fixture.h"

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

class WorldFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Tests choose their own catalogue; the shipped one is checked on its own.
        catalogue = ObjSetting::inst();
        catalogue->gameObjData.clear();
        catalogue->decorationList.clear();
        catalogue->decorationInterval = 10;
        catalogue->decorationPosX = 4.5f;
    }
    void TearDown() override {
        InGameWindow::Register(nullptr, nullptr);
        GameFixture::TearDown();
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

    ObjSetting* catalogue = nullptr;
    RecordingWindow window;
    eng::SceneObject* windowOwner = nullptr;
};

}  // namespace game::testing
