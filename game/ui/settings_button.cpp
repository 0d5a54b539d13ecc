/*
 * Wires the Button on its own scene object at Awake, so that a tap plays the click sound and then
 * opens the settings panel or returns the one already open.
 */
#include "game/ui/settings_button.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/selectable.h"
#include "game/audio/game_sounds.h"
#include "game/ui/settings_view.h"

namespace game {

void SettingsButton::Awake() {
    auto* button = GetSceneObject()->GetComponent<eng::Button>();
    if (!button) {
        eng::Log::Error("SettingsButton: " + GetSceneObject()->Name() + " has no Button");
        return;
    }
    // The listener captures nothing, so it does not depend on this component staying alive.
    button->onClick.AddListener([] {
        PlayGameSound(GameSound::Button);
        SettingsView::Show();
    });
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::SettingsButton)
