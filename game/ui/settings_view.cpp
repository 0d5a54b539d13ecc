#include "game/ui/settings_view.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/audio/game_sounds.h"
#include "game/audio/voice.h"
#include "game/shell/data/calm_mode.h"
#include "game/ui/play_pause.h"
#include "game/ui/ui_manager.h"
#include "game/ui/utils.h"

namespace game {

namespace {

const eng::Color kTrackOn{0.28f, 0.8f, 0.47f, 1};
const eng::Color kTrackOff{0.36f, 0.39f, 0.48f, 1};
// Calm mode keeps the device still whatever the vibration switch says: the
// switch then shows off and greyed, and does not answer.
const eng::Color kTrackHeld{0.36f, 0.39f, 0.48f, 0.45f};

/// The vibration row while calm mode overrides it.
bool HeldByCalm(SettingsView::Row row) { return row == SettingsView::Row::Vibration && CalmMode::On(); }

void OnClick(eng::Transform* root, const std::string& path, std::function<void()> action) {
    auto* button = Utils::Find<eng::Button>(root, path);
    if (!button) return;
    button->onClick.AddListener(std::move(action));
}

}  // namespace

SettingsView* SettingsView::Show() {
    if (inst) return inst.Get();
    UIManager* manager = UIManager::GetInst();
    return manager ? manager->OpenWindow<SettingsView>() : nullptr;
}

bool SettingsView::IsOn(Row row) {
    switch (row) {
        case Row::SoundEffects: return Voice::GetVoice();
        case Row::Music: return Voice::GetMusic();
        case Row::Vibration: return Voice::GetVration();
        case Row::Calm: return CalmMode::On();
        // Row::Count and out-of-range values read as off; Flip returns early for them, without a
        // click or a repaint.
        default: return false;
    }
}

void SettingsView::Flip(Row row) {
    if (HeldByCalm(row)) return;  // the stored choice waits for calm mode to go off
    const bool on = !IsOn(row);
    switch (row) {
        case Row::SoundEffects: Voice::SetVoice(on); break;
        // Play is held while the panel is open: the music follows the switch when
        // the hold ends (PlayPause::Release), not now.
        case Row::Music: Voice::SetMusic(on, false); break;
        case Row::Vibration:
            Voice::SetVration(on);
            // A taste of what was switched on.
            if (on && !CalmMode::On()) Voice::PlayVibration(2);
            break;
        case Row::Calm: CalmMode::Set(on); break;
        default: return;
    }
    // After the switch: turning the effects on clicks, turning them off does not.
    PlayGameSound(GameSound::Button);
    Refresh();
}

void SettingsView::Refresh() {
    for (size_t i = 0; i < switches_.size(); ++i) {
        const bool held = HeldByCalm(static_cast<Row>(i));
        const bool on = IsOn(static_cast<Row>(i)) && !held;
        if (eng::Image* track = switches_[i].track.Get()) track->color = held ? kTrackHeld : on ? kTrackOn : kTrackOff;
        if (eng::RectTransform* knob = switches_[i].knob.Get())
            knob->SetAnchoredPosition(eng::Vec2(on ? kKnobTravel : -kKnobTravel, 0));
    }
}

void SettingsView::Awake() {
    inst = this;
    eng::Transform* root = GetTransform();
    eng::Ref<SettingsView> self(this);
    for (size_t i = 0; i < kRowNames.size(); ++i) {
        const std::string row = std::string("Card/") + kRowNames[i];
        switches_[i].track = Utils::Find<eng::Image>(root, row + "/Switch/Track");
        switches_[i].knob = Utils::Find<eng::RectTransform>(root, row + "/Switch/Knob");
        OnClick(root, row, [self, i] {
            if (self) self->Flip(static_cast<Row>(i));
        });
    }
    auto close = [self] {
        if (!self) return;
        PlayGameSound(GameSound::Button);
        self->Close();
    };
    OnClick(root, "Card/Done", close);
    OnClick(root, "Backdrop", close);
    Refresh();
}

void SettingsView::Init(const ViewArgs&) { hold_.Take(); }

bool SettingsView::OnBack() {
    PlayGameSound(GameSound::Button);
    Close();
    return true;
}

void SettingsView::OnDestroy() {
    hold_.Drop();
    // Cleared only while it still names this panel, so a newer one that has registered itself
    // stays reachable through Show.
    if (inst.Get() == this) inst.Reset();
    BaseView::OnDestroy();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::SettingsView)
