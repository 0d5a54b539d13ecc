// The driver of the game as the main scene plays it, `corvelle --play-doc DOC
// --flow --level N`: the in-game window builds the level on its first frame and
// runs its flow around it (the rising death line, the end of a game), set up the
// way the app runner sets up a headless run (seeded random source, silent audio,
// the default 540x960 window, adverts that close by themselves), so that an
// input script found here replays there frame for frame. A driver keeps nothing:
// its settings store lives in memory and it has no data folder.

#include <memory>

#include "engine/app/app_options.h"
#include "engine/app/frame_services.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/screen.h"
#include "engine/store/settings_store.h"
#include "game/flow/game_ui.h"
#include "game/player/player_ball.h"
#include "game/progress/user_data.h"
#include "game/services/service_setup.h"
#include "game/shell/data/game_options.h"
#include "game/shell/init_scene.h"
#include "game/world/base_obj.h"
#include "game/world/objects/move_obj.h"
#include "game/world/objects/target_obj.h"
#include "game/world/objects/winnower.h"
#include "game/world/objects/wooden_box.h"
#include "game/world/play_doc.h"
#include "game/world/stage.h"
#include "game/world/world_links.h"
#include "tools/autoplay/lib/game_driver.h"

namespace autoplay {

namespace {

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// The ball's fixing ray: straight into the level, 10 units, the default layer.
constexpr float kFixingRay = 10;
constexpr int kDefaultLayerMask = 1;
// More than the game takes from its first frame to its level (two frames).
constexpr int kStartFrames = 10;

// The level number whose row is `levelKey` (what the HUD shows and the flow's
// first-level guide and advert rules go by); 1 for a key of no row.
int LevelNumberOf(const std::string& levelKey) {
    const game::UserData& user = game::UserData::Inst();
    for (int level = 1; level <= static_cast<int>(game::LevelConfig::Dic().size()); ++level) {
        if (user.GetLevelKey(level) == levelKey) return level;
    }
    return 1;
}

class FlowDriver final : public GameDriver {
public:
    bool Begin(const LevelRun& run, std::string& error) override {
        game::GameUI::LevelOverride level;
        if (!game::ReadLevelDocumentFile(run.docPath, level.document, error)) return false;
        level.levelKey = run.levelKey;
        // The driver's World first: what is set below is its own, so drivers can
        // play side by side.
        world_ = std::make_unique<eng::World>();
        eng::Random::Seed(run.seed);
        eng::AudioSystem::SetPreferredOutput(eng::AudioOutput::Silent);
        eng::Screen::Set(kWindowWidth, kWindowHeight, 1);
        eng::DataFolder::Set("");
        store_ = std::make_unique<eng::SettingsStore>("");
        eng::SettingsStore::Install(store_.get());
        // As the game's start does for --play-doc DOC --flow --level N.
        eng::AppOptions app;
        app.headless = true;
        game::InitScene::keepLog.Get() = false;
        game::StartServices(app, game::GameOptions{});
        game::GameUI::levelOverride.Get() = std::move(level);
        game::UserData::SetLatelyLevel(LevelNumberOf(run.levelKey));
        if (!world_->LoadSceneNow("Boot")) {
            error = "the scene Boot is missing from the resources";
            return false;
        }
        // The boot scene loads the main scene at the end of its first frame, and
        // the in-game window builds the level on its own first frame: the run is
        // the game's from then on. (The game's clock has run those frames too, so
        // scripts found here keep their times there.)
        for (int frame = 0; frame < kStartFrames && !game::Stage::CurWorldInst.Get(); ++frame) Frame();
        auto* window = dynamic_cast<game::GameUI*>(game::InGameWindow::Find());
        if (!window || !game::Stage::CurWorldInst.Get()) {
            error = "the main scene's in-game window started no game";
            return false;
        }
        if (!window->LastBuildError().empty()) {
            error = run.docPath + ": " + window->LastBuildError();
            return false;
        }
        return true;
    }

    void Pointer(eng::PointerAction action, float x, float y) override {
        world_->MakeCurrent();
        eng::Input::InjectPointer(action, x, y);
    }

    // As the headless loop runs a frame.
    void Frame() override {
        world_->MakeCurrent();
        eng::DeliverPlatformCallbacks();
        world_->Frame(kFrameSeconds);
    }

    double Clock() const override {
        world_->MakeCurrent();
        return world_->GetClock().time;
    }

    BallView Ball() const override {
        BallView view;
        world_->MakeCurrent();
        if (game::PlayerBall* ball = game::PlayerBall::inst.Get()) {
            view.pos = ball->GetTransform()->Position();
            if (eng::Rigidbody* rig = ball->Rig()) view.vel = rig->Velocity();
            view.pinned = ball->isFixed;
            view.buff = ball->isSpeedUp;
        }
        if (game::Stage* stage = game::Stage::CurWorldInst.Get()) {
            view.outcome = stage->gameState() == game::GameState::Success ? Outcome::Success
                           : stage->gameState() == game::GameState::Fail  ? Outcome::Fail
                                                                          : Outcome::Playing;
            view.deathLine = stage->DeathHight;
            view.risingLine = stage->refreshDeathLine;
            if (stage->terminusTrans) {
                view.finish = stage->terminusTrans->Position();
                view.hasFinish = true;
            }
        }
        return view;
    }

    PressProbe ProbePress() const override {
        PressProbe probe;
        world_->MakeCurrent();
        game::PlayerBall* ball = game::PlayerBall::inst.Get();
        game::Stage* stage = game::Stage::CurWorldInst.Get();
        if (!ball || !stage) return probe;
        eng::RaycastHit hit;
        if (!eng::Physics::Raycast(ball->GetTransform()->Position(), eng::Vec3(0, 0, 1), hit, kFixingRay,
                                   kDefaultLayerMask)) {
            return probe;
        }
        if (!hit.rigidbody) return probe;
        game::BaseObj* obj = hit.rigidbody->GetSceneObject()->GetComponent<game::BaseObj>();
        if (!obj) return probe;
        for (size_t i = 0; i < stage->loadedObj.size(); ++i) {
            if (stage->loadedObj[i].Get() == obj) probe.object = static_cast<int>(i);
        }
        if (dynamic_cast<game::TargetObj*>(obj)) {
            const eng::Vec3 centre = obj->GetTransform()->Position();
            probe.bullseye = glm::length(eng::Vec2(hit.point.x - centre.x, hit.point.y - centre.y));
        }
        if (dynamic_cast<game::WoodenBox*>(obj)) {
            probe.kind = PressKind::Box;
            probe.finishDrop = obj->GetTransform()->LocalScale().y;
        } else if (obj->canPrick == game::PrickType::CanPrick) {
            probe.kind = PressKind::Pin;
        } else if (obj->canPrick == game::PrickType::NotPrick) {
            probe.kind = PressKind::Refuse;
        } else {
            probe.kind = PressKind::Death;
        }
        return probe;
    }

    int ObjectCount() const override {
        world_->MakeCurrent();
        game::Stage* stage = game::Stage::CurWorldInst.Get();
        return stage ? static_cast<int>(stage->loadedObj.size()) : 0;
    }

    int TimedObjectCount() const override {
        world_->MakeCurrent();
        game::Stage* stage = game::Stage::CurWorldInst.Get();
        if (!stage) return 0;
        int timed = 0;
        for (const auto& ref : stage->loadedObj) {
            game::BaseObj* obj = ref.Get();
            if (auto* mover = dynamic_cast<game::MoveObj*>(obj)) timed += mover->isMove ? 1 : 0;
            else if (auto* fan = dynamic_cast<game::Winnower*>(obj)) timed += fan->speed != 0 ? 1 : 0;
        }
        return timed;
    }

private:
    std::unique_ptr<eng::SettingsStore> store_;  // installed in world_, which goes first
    std::unique_ptr<eng::World> world_;
};

}  // namespace

std::unique_ptr<GameDriver> MakeDriver() { return std::make_unique<FlowDriver>(); }

}  // namespace autoplay
