#pragma once
// SettingsView: the settings panel. Four switches, each a row of the card that
// flips on a tap: sound effects, music and vibration (the Voice switches) and
// calm mode. Holds play (PlayPause) while open; DONE, a tap beside the card or
// the back key closes it. Template "UI/Prefab/SettingsView": rows
// "Card/<Row>" for the rows below, each with a Button and "Switch/Track" and
// "Switch/Knob" images; "Card/Done" and "Backdrop" buttons.

#include <array>

#include "engine/core/ref.h"
#include "engine/core/world_slot.h"
#include "game/ui/base_view.h"
#include "game/ui/play_pause.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

namespace game {

class SettingsView : public BaseView {
    ENG_TYPE(SettingsView)
public:
    enum class Row { SoundEffects, Music, Vibration, Calm, Count };
    /// Node names of the rows under "Card", in Row order.
    static constexpr std::array<const char*, 4> kRowNames = {"Sound", "Music", "Vibration", "Calm"};
    /// Knob travel from the track's centre, canvas units.
    static constexpr float kKnobTravel = 34;

    /// The open panel, or a newly opened one; null (logged) without the template.
    static SettingsView* Show();
    static inline eng::WorldRef<SettingsView> inst;

    /// The switch's stored value.
    static bool IsOn(Row row);
    /// Flips the switch and shows it.
    void Flip(Row row);
    /// Shows every switch as stored.
    void Refresh();

    void Init(const ViewArgs& args) override;
    bool OnBack() override;
    void Awake() override;
    void OnDestroy() override;

private:
    struct SwitchParts {
        eng::Ref<eng::Image> track;
        eng::Ref<eng::RectTransform> knob;
    };
    std::array<SwitchParts, 4> switches_;
    PlayHold hold_;
};

}  // namespace game
