#include "game/flow/replay_button.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/ui/selectable.h"
#include "game/audio/game_sounds.h"
#include "game/flow/game_ui.h"
#include "game/progress/user_data.h"
#include "game/replay/replay_store.h"
#include "game/replay/run_replays.h"
#include "game/ui/quick_hint.h"
#include "game/ui/static_utils.h"
#include "game/ui/ui_manager.h"

namespace game {

void ReplayButton::Awake() {
    if (auto* button = GetSceneObject()->GetComponent<eng::Button>()) {
        button->onClick.AddListener([] {
            PlayGameSound(GameSound::Button);
            Play();
        });
    }
}

void ReplayButton::OnEnable() {
    if (auto* button = GetSceneObject()->GetComponent<eng::Button>()) {
        button->SetInteractable(ReplayStore::Has(UserData::latelyLevel()));
    }
}

bool ReplayButton::Play() {
    UIManager* manager = UIManager::GetInst(true);
    GameUI* ui = manager ? manager->FindWindow<GameUI>() : nullptr;
    if (!ui) return false;
    if (!RunReplays::StartReplay(UserData::latelyLevel())) {
        // The reason is in the log; the player only needs to know the tap was heard.
        if (QuickHint* hint = QuickHint::Inst()) hint->AddContent(StaticUtils::Language("@ReplayUnavailable"));
        return false;
    }
    // The level again from its start, as a restart does but with no advert,
    // behind a fade: rebuilt inside the click, the tap's own release would still
    // be on its way to the new game. The new game stands still until the cover
    // is gone (the cover takes every touch): then the replay's clock starts.
    eng::Ref<GameUI> window(ui);
    manager->ShowBlack(
        [window] {
            if (!window) {
                ReplaySession::End();
                return;
            }
            window->hight = 0;
            window->score = 0;
            window->ResetGameData();
            eng::Time::SetTimeScale(0);
        },
        {},
        [] {
            eng::Time::SetTimeScale(1);
            ReplaySession::Release();
        });
    return true;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ReplayButton)
