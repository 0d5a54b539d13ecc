// The driver of `corvelle --play-doc DOC --level N`: the same stage, ball,
// camera and touch path as that run, set up the way the app runner sets up a
// headless run (seeded random source, silent audio, a fresh settings store, the
// default 540x960 window), so that an input script found here replays there
// frame for frame.

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/screen.h"
#include "engine/store/settings_store.h"
#include "game/flow/game_ui.h"
#include "game/player/play_doc_player.h"
#include "game/player/player_ball.h"
#include "game/world/base_obj.h"
#include "game/world/objects/move_obj.h"
#include "game/world/objects/target_obj.h"
#include "game/world/objects/winnower.h"
#include "game/world/objects/wooden_box.h"
#include "game/world/play_doc.h"
#include "game/world/stage.h"
#include "tools/autoplay/lib/game_driver.h"

namespace autoplay {

namespace {

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// The ball's fixing ray: straight into the level, 10 units, the default layer.
constexpr float kFixingRay = 10;
constexpr int kDefaultLayerMask = 1;

// Begin builds the world, Frame advances it, and the readers look up the ball and stage through
// the game's statics on each call instead of keeping pointers, so they still answer, with
// defaults, when either is gone.
class PlayDocDriver final : public GameDriver {
public:
    ~PlayDocDriver() override {
        // The world goes first, while the store it ran with is still installed. The store is then
        // uninstalled before its owning member is destroyed, so the engine isn't left holding a
        // pointer to a freed store.
        world_.reset();
        eng::SettingsStore::Install(nullptr);
    }

    bool Begin(const LevelRun& run, std::string& error) override {
        // The seed, audio output, window size and store are process-wide, so they are set before
        // the world exists and the stage is built under them.
        eng::Random::Seed(run.seed);
        eng::AudioSystem::SetPreferredOutput(eng::AudioOutput::Silent);
        eng::Screen::Set(kWindowWidth, kWindowHeight, 1);
        store_ = std::make_unique<eng::SettingsStore>("");
        eng::SettingsStore::Install(store_.get());
        world_ = std::make_unique<eng::World>();
        game::PlayDocOptions options;
        options.file = run.docPath;
        options.levelKey = run.levelKey;
        // As --play-doc does: the document without the game's flow, whose window the main scene holds.
        const bool built = game::StartPlayDoc(*world_, options, error);
        // This runs even when the build failed. The && below then skips JoinPlayDoc, so the
        // message from StartPlayDoc is not overwritten.
        game::GameUI::RemoveFromScene();
        return built && game::JoinPlayDoc(*world_, error);
    }

    void Pointer(eng::PointerAction action, float x, float y) override { eng::Input::InjectPointer(action, x, y); }

    // The step is fixed, not measured: sixty calls ask for one second of game time however fast
    // the host runs.
    void Frame() override { world_->Frame(kFrameSeconds); }

    double Clock() const override { return world_->GetClock().time; }

    BallView Ball() const override {
        BallView view;
        if (game::PlayerBall* ball = game::PlayerBall::inst.Get()) {
            view.pos = ball->GetTransform()->Position();
            if (eng::Rigidbody* rig = ball->Rig()) view.vel = rig->Velocity();
            view.pinned = ball->isFixed;
            view.buff = ball->isSpeedUp;
        }
        if (game::Stage* stage = game::Stage::CurWorldInst.Get()) {
            // Any state other than Success or Fail reads as Playing, and so does a missing stage,
            // so a caller's loop also needs a time limit.
            view.outcome = stage->gameState() == game::GameState::Success ? Outcome::Success
                           : stage->gameState() == game::GameState::Fail  ? Outcome::Fail
                                                                          : Outcome::Playing;
            view.deathLine = stage->DeathHight;
            // Read anew on each call because the finish can move; hasFinish tells a finish at the
            // origin from none.
            if (stage->terminusTrans) {
                view.finish = stage->terminusTrans->Position();
                view.hasFinish = true;
            }
        }
        return view;
    }

    // Answers for the ball's present place without pressing. Each early return leaves the kind at
    // Nothing and the object at -1.
    PressProbe ProbePress() const override {
        PressProbe probe;
        game::PlayerBall* ball = game::PlayerBall::inst.Get();
        game::Stage* stage = game::Stage::CurWorldInst.Get();
        if (!ball || !stage) return probe;
        eng::RaycastHit hit;
        if (!eng::Physics::Raycast(ball->GetTransform()->Position(), eng::Vec3(0, 0, 1), hit, kFixingRay,
                                   kDefaultLayerMask)) {
            return probe;
        }
        // The object is reached through the rigidbody that was hit, so a collider without one
        // counts as nothing behind the ball.
        if (!hit.rigidbody) return probe;
        game::BaseObj* obj = hit.rigidbody->GetSceneObject()->GetComponent<game::BaseObj>();
        if (!obj) return probe;
        // The index is the place in loadedObj. An object that isn't in that list keeps -1, though
        // its kind is still reported.
        for (size_t i = 0; i < stage->loadedObj.size(); ++i) {
            if (stage->loadedObj[i].Get() == obj) probe.object = static_cast<int>(i);
        }
        if (dynamic_cast<game::TargetObj*>(obj)) {
            const eng::Vec3 centre = obj->GetTransform()->Position();
            // Depth is left out: a hit 0.3 to the side of the centre and 0.4 above it gives 0.5 at
            // any z.
            probe.bullseye = glm::length(eng::Vec2(hit.point.x - centre.x, hit.point.y - centre.y));
        }
        // The box test comes before canPrick, so a box reads as Box whatever its canPrick holds. A
        // target has only gained its distance above and still gets its kind here.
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

    bool RunsRisingDeathLine() const override { return false; }

    bool LevelHasRisingDeathLine() const override {
        game::Stage* stage = game::Stage::CurWorldInst.Get();
        return stage && stage->refreshDeathLine;
    }

    int ObjectCount() const override {
        game::Stage* stage = game::Stage::CurWorldInst.Get();
        return stage ? static_cast<int>(stage->loadedObj.size()) : 0;
    }

    int TimedObjectCount() const override {
        game::Stage* stage = game::Stage::CurWorldInst.Get();
        if (!stage) return 0;
        int timed = 0;
        for (const auto& ref : stage->loadedObj) {
            game::BaseObj* obj = ref.Get();
            // A reference that yields null matches neither cast and is not counted. Two running
            // movers, a stopped one and a fan at speed 0 give 2.
            if (auto* mover = dynamic_cast<game::MoveObj*>(obj)) timed += mover->isMove ? 1 : 0;
            else if (auto* fan = dynamic_cast<game::Winnower*>(obj)) timed += fan->speed != 0 ? 1 : 0;
        }
        return timed;
    }

private:
    std::unique_ptr<eng::SettingsStore> store_;
    std::unique_ptr<eng::World> world_;
};

}  // namespace

std::unique_ptr<GameDriver> MakeDriver() { return std::make_unique<PlayDocDriver>(); }

}  // namespace autoplay
