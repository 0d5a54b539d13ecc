#pragma once
// SettingsButton: put beside a Button (the gear) and a tap opens the settings
// panel. It carries no state, so the gear can sit on any window's template.

#include "engine/core/component.h"

namespace game {

class SettingsButton : public eng::Behaviour {
    ENG_TYPE(SettingsButton)
public:
    SettingsButton() { wantsUpdates = false; }
    void Awake() override;
};

}  // namespace game
