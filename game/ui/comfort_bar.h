#pragma once
// ComfortBar: the main scene's corner with the gear (a SettingsButton) that
// opens the settings panel. Template "UI/Prefab/ComfortBar". Opened once by the
// main scene; it lets touches through everywhere but on the gear.

#include "engine/core/ref.h"
#include "game/ui/base_view.h"

namespace game {

class ComfortBar : public BaseView {
    ENG_TYPE(ComfortBar)
public:
    /// The open bar, or a newly opened one.
    static ComfortBar* Show();
    static inline eng::Ref<ComfortBar> inst;

    void Awake() override { inst = this; }
    void OnDestroy() override;
};

}  // namespace game
