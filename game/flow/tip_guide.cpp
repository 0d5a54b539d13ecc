/*
 * Hooks every card's button to the closing of the view once, on creation, and afterwards switches
 * cards by turning on the one asked for and turning off the rest.
 */
#include "game/flow/tip_guide.h"

#include "engine/core/type_registry.h"
#include "engine/ui/selectable.h"
#include "game/audio/game_sounds.h"
#include "game/ui/utils.h"

namespace game {

namespace {
// Awake and Show both walk this list: a tip left out would get no listener on its button, and Show
// would neither raise nor hide its card.
constexpr Tip kTips[] = {Tip::Pin, Tip::Glass, Tip::Boxes, Tip::Finish};
}

const char* TipGuide::PartName(Tip tip) {
    switch (tip) {
        case Tip::Pin: return "Pin";
        case Tip::Glass: return "Glass";
        case Tip::Boxes: return "Boxes";
        case Tip::Finish: return "Finish";
    }
    return "";
}

const char* TipGuide::StoreKey(Tip tip) {
    switch (tip) {
        case Tip::Pin: return "GuideTipPin";
        case Tip::Glass: return "GuideTipGlass";
        case Tip::Boxes: return "GuideTipBoxes";
        case Tip::Finish: return "GuideTipFinish";
    }
    return "";
}

void TipGuide::Awake() {
    eng::Ref<TipGuide> self(this);
    for (Tip tip : kTips) {
        const std::string skip = std::string(PartName(tip)) + "/Skip";
        if (auto* button = Utils::Find<eng::Button>(GetTransform(), skip)) {
            button->onClick.AddListener([self] {
                PlayGameSound(GameSound::Button);
                if (self) self->Close();
            });
        }
    }
    OpeniPhoneX();
}

void TipGuide::Show(Tip tip) {
    // Recorded before the nodes are looked up, so Shown() gives the requested tip even when the
    // template has no such card.
    shown_ = tip;
    for (Tip each : kTips) {
        if (eng::Transform* part = GetTransform()->Find(PartName(each))) part->GetSceneObject()->SetActive(each == tip);
    }
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::TipGuide)
