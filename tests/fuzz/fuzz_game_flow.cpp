// The game as a player meets it: the main scene on the official pack, played by
// the input (pulls, presses in flight, taps on the buttons of the open view,
// waits) through its whole flow (relive offer, success, next level, replay,
// shop, settings). After every frame the game's promises are checked, and a
// broken one aborts, so the fuzzer keeps the input:
//   - coins never go below 0 and change only by the game's own amounts (a coin,
//     a win's pay, a free-coins video, a skin drawn);
//   - a replay of a win wins;
//   - the level moves only forward, by one, after a win that was no replay;
//   - no panel of the game is left open behind another one.
// Input: byte 0 picks the level to start at (1 to 100); then 3 bytes per step:
// what to do, and two values for it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/flow/continue_panel.h"
#include "game/flow/evaluate_ui.h"
#include "game/flow/game_ui.h"
#include "game/progress/skin_panel.h"
#include "game/progress/user_data.h"
#include "game/replay/replay_store.h"
#include "game/services/ads_manager.h"
#include "game/services/screen_ad_network.h"
#include "game/shell/data/game_setting.h"
#include "game/ui/pause_view.h"
#include "game/ui/settings_view.h"
#include "game/ui/ui_manager.h"
#include "game/world/stage.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;
// A run of one input: at most this many frames (40 s of play: a win, its
// end panel and its replay).
constexpr int kMaxFrames = 60 * 40;

[[noreturn]] void Broken(const std::string& promise) {
    std::fprintf(stderr, "game flow: broken promise: %s\n", promise.c_str());
    std::abort();
}

// FUZZ_FLOW_TELL=1 prints what a run does (to read or reduce an input by hand).
bool Telling() {
    static const bool tell = std::getenv("FUZZ_FLOW_TELL") != nullptr;
    return tell;
}

// Watches the game after each frame.
class Promises {
public:
    Promises() {
        level_ = game::UserData::latelyLevel();
        token_ = game::UserData::Inst().OnMoneyChange.Add([this](int delta) { OnMoney(delta); });
    }
    ~Promises() { game::UserData::Inst().OnMoneyChange.Remove(token_); }

    void Check() {
        if (game::UserData::Inst().Money() < 0) Broken("the coins went below 0");
        CheckGameState();
        CheckLevel();
        CheckViews();
    }

private:
    void OnMoney(int delta) {
        const game::GameSetting& setting = *game::GameSetting::inst();
        if (delta == 1 || delta == game::GameUI::kSuccessCoins || delta == setting.WatchVideoGetMoney ||
            delta == -setting.BuySkinMoney)
            return;
        Broken("the coins changed by " + std::to_string(delta));
    }
    void CheckGameState() {
        game::Stage* stage = game::Stage::CurWorldInst.Get();
        const game::GameState state = stage ? stage->gameState() : game::GameState::Starting;
        if (stage != lastStage_) lastState_ = game::GameState::Starting;
        if (state != lastState_) {
            const bool replay = game::ReplaySession::IsReplaying();
            if (Telling())
                std::fprintf(stderr, "state %d%s at %.3f\n", static_cast<int>(state), replay ? " (replay)" : "",
                             eng::World::Current()->GetClock().time);
            if (state == game::GameState::Fail && replay) Broken("a replay of a win was lost");
            if (state == game::GameState::Success && !replay) ++winsToSpend_;
        }
        lastStage_ = stage;
        lastState_ = state;
    }
    void CheckLevel() {
        const int level = game::UserData::latelyLevel();
        if (level == level_) return;
        if (level != level_ + 1)
            Broken("the level moved from " + std::to_string(level_) + " to " + std::to_string(level));
        if (winsToSpend_ == 0) Broken("the level moved on without a win");
        winsToSpend_ = 0;
        level_ = level;
    }
    void CheckViews() {
        game::UIManager* manager = game::UIManager::Inst.Get();
        if (!manager) return;
        // The game's own panels stand alone: one opened over another would leave
        // the first behind it, still taking taps when the top one closes.
        int panels = 0;
        for (const eng::Ref<game::BaseView>& view : manager->viewList) {
            const game::BaseView* v = view.Get();
            if (!v || v->GetSceneObject()->IsDestroying() || !v->GetSceneObject()->ActiveInHierarchy()) continue;
            if (dynamic_cast<const game::ContinuePanel*>(v) || dynamic_cast<const game::SkinPanel*>(v) ||
                dynamic_cast<const game::EvaluateUI*>(v) || dynamic_cast<const game::SettingsView*>(v))
                ++panels;
        }
        if (panels > 1) Broken(std::to_string(panels) + " panels are open at once");
    }

    game::MoneyChangeEvent::Token token_ = 0;
    int level_ = 1;
    int winsToSpend_ = 0;
    game::Stage* lastStage_ = nullptr;
    game::GameState lastState_ = game::GameState::Starting;
};

// The buttons a finger could tap now: active and interactable, in every open
// view (one behind a panel is tapped where it is, and the panel takes the tap).
std::vector<eng::Button*> TappableButtons() {
    std::vector<eng::Button*> found;
    game::UIManager* manager = game::UIManager::Inst.Get();
    if (!manager || !manager->windowRoot) return found;
    std::vector<eng::Button*> buttons;
    manager->windowRoot->GetSceneObject()->GetComponentsInChildren<eng::Button>(buttons, false);
    for (eng::Button* b : buttons) {
        if (b->IsActiveAndEnabled() && b->IsInteractable() && !b->GetSceneObject()->IsDestroying()) found.push_back(b);
    }
    return found;
}

class Player {
public:
    Player(eng::World& world, game::ScreenAdNetwork& ads, Promises& promises)
        : world_(world), ads_(ads), promises_(promises) {}

    bool Frames(int n) {
        for (int i = 0; i < n && frames_ < kMaxFrames; ++i, ++frames_) {
            ads_.DeliverPending();
            world_.Frame(kFrame);
            promises_.Check();
        }
        return frames_ < kMaxFrames;
    }
    // The player's finger: nothing while a replay holds the device's pointer.
    void Pointer(eng::PointerAction action, float x, float y) {
        if (!eng::Input::DevicePointerHeld()) eng::Input::InjectPointer(action, x, y);
    }
    void PointerScreen(eng::PointerAction action, eng::Vec2 at) {
        if (!eng::Input::DevicePointerHeld()) eng::Input::InjectPointerScreen(action, at);
    }

    void Step(uint8_t what, uint8_t a, uint8_t b) {
        switch (what % 5) {
            case 0: {  // a pull of a * 1.2 pixels, released after b frames
                const float pull = static_cast<float>(a) * 1.2f;
                const int hold = 1 + b % 40;
                Pointer(eng::PointerAction::Down, 270, 600);
                Frames(1);
                for (int i = 1; i <= hold; ++i) {
                    Pointer(eng::PointerAction::Move, 270, 600 + pull * static_cast<float>(i) / hold);
                    Frames(1);
                }
                Pointer(eng::PointerAction::Up, 270, 600 + pull);
                Frames(1);
                break;
            }
            case 1:  // a press (in flight, or a tap on the level), held b frames
                Pointer(eng::PointerAction::Down, 100 + static_cast<float>(a) * 1.3f, 600);
                Frames(1 + b % 20);
                Pointer(eng::PointerAction::Up, 100 + static_cast<float>(a) * 1.3f, 600);
                Frames(1);
                break;
            case 2: {  // a tap on one of the open views' buttons
                std::vector<eng::Button*> buttons = TappableButtons();
                if (Telling()) {
                    std::fprintf(stderr, "frame %d: tap %d of", frames_,
                                 buttons.empty() ? -1 : a % static_cast<int>(buttons.size()));
                    for (eng::Button* button : buttons)
                        std::fprintf(stderr, " %s", button->GetSceneObject()->Name().c_str());
                    std::fprintf(stderr, "\n");
                }
                if (buttons.empty()) break;
                auto* rect = dynamic_cast<eng::RectTransform*>(buttons[a % buttons.size()]->GetTransform());
                if (!rect) break;
                eng::Canvas::ForceUpdateCanvases();
                const eng::Vec2 at = eng::LocalPointToScreenPoint(rect, rect->Rect().Center());
                PointerScreen(eng::PointerAction::Down, at);
                Frames(1);
                PointerScreen(eng::PointerAction::Up, at);
                Frames(1);
                break;
            }
            case 3:  // a short wait: a frames
                Frames(a);
                break;
            default:  // a long wait: a * 8 frames (up to 34 s)
                Frames(a * 8);
                break;
        }
    }

private:
    eng::World& world_;
    game::ScreenAdNetwork& ads_;
    Promises& promises_;
    int frames_ = 0;
};

}  // namespace

namespace {

// One World serves every input, as one process serves a player's whole day: its
// templates are built once (building them was nearly all of an input's time),
// and each input starts on a fresh store, with a new UI root, in a newly loaded
// main scene.
struct Game {
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    eng::HeadlessNativeBridge bridge;
    game::ScreenAdNetwork ads;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietLog();
    static Game* game = new Game;  // kept to the end: its World outlives every input
    fuzzsupport::Reader in(data, size);
    eng::SettingsStore store{std::string()};
    eng::SettingsStore::Install(&store);
    eng::Screen::Set(540, 960);
    std::error_code ignored;
    const fs::path& scratch = fuzzsupport::ScratchFolder("flow");
    fs::remove_all(scratch / "replays", ignored);
    eng::DataFolder::Set(scratch.string());
    eng::NativeBridge::Install(&game->bridge);
    game::ADSManager::ResetClassState();
    game->ads.ResetRun();
    game->ads.settings = game::ScreenAdSettings{};
    game->ads.settings.autoClose = true;
    game->ads.Initialise(0);
    game->ads.SetCallbacks(game::ADSManager::NetworkCallbacks());
    eng::AdNetwork::Install(&game->ads);
    game::UserData& user = game::UserData::Inst();
    user.levelDataList.clear();
    user.bestScore = 0;
    user.money = 0;
    game::ReplaySession::End();
    eng::Time::SetTimeScale(1);
    // The UI root outlives scene loads, with the game window and whatever the last
    // input left open in it: it goes, and the main scene makes a new one.
    if (game::UIManager* manager = game::UIManager::Inst.Get()) eng::DestroyImmediate(manager->GetSceneObject());
    game::UserData::SetLatelyLevel(1 + in.Byte() % 100);
    eng::World& world = *game->world;
    if (world.LoadSceneNow("MainScene")) {
        Promises promises;
        Player player(world, game->ads, promises);
        player.Frames(1);
        while (!in.Empty()) {
            const uint8_t what = in.Byte(), a = in.Byte(), b = in.Byte();
            player.Step(what, a, b);
            if (!player.Frames(0)) break;
        }
    }
    game::ReplaySession::End();
    eng::SettingsStore::Install(nullptr);
    return 0;
}
