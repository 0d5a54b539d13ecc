/*
 * Fills the end card for either ending. Awake looks the template's nodes up once; ShowSuccess and
 * ShowFailure then each set all three parts (success, fail, restart), so one may follow the other
 * on the same panel. Numbers run through CountUp, which replaces the count still running on its
 * label, and the bar follows the same pattern. Null nodes are skipped.
 */
#include "game/flow/end_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/utils.h"

namespace game {

namespace {

void SetShown(eng::Transform* node, bool shown) {
    if (node) node->GetSceneObject()->SetActive(shown);
}

/// Counts `label` up from 0 to `value`, each shown as `prefix` + n + `suffix`.
void CountUp(eng::Text* label, int value, const std::string& prefix = "", const std::string& suffix = "") {
    if (!label) return;
    // A count left from an earlier call would keep writing its own numbers between the new ones.
    // SetTarget below ties the tween to the label, which is what lets this call find it.
    eng::Tween::KillAll(label);
    eng::Ref<eng::Text> ref(label);
    auto show = [ref, prefix, suffix](float v) {
        if (ref) ref->SetText(prefix + std::to_string(static_cast<int>(std::lround(v))) + suffix);
    };
    // Shows zero at once, so the label's previous text is not seen until the tween's first step.
    show(0);
    eng::Tween::Value(0, static_cast<float>(value), EndPanel::kCountSeconds, show).SetTarget(label);
}

}  // namespace

void EndPanel::Awake() {
    eng::Transform* t = GetTransform();
    success_ = Utils::FindNode(t, "Success");
    fail_ = Utils::FindNode(t, "Fail");
    restart_ = Utils::FindNode(t, "Restart");
    score_ = Utils::Find<eng::Text>(t, "Success/Score/Value");
    best_ = Utils::Find<eng::Text>(t, "Success/Best/Value");
    newBest_ = Utils::FindNode(t, "Success/Best/New");
    amountRow_ = Utils::FindNode(t, "Success/Reward/Paid");
    amount_ = Utils::Find<eng::Text>(t, "Success/Reward/Paid/Amount");
    noCoins_ = Utils::FindNode(t, "Success/Reward/NoCoins");
    reach_ = Utils::Find<eng::Text>(t, "Fail/Reach/Value");
    reachBar_ = Utils::Find<eng::Image>(t, "Fail/Reach/Bar");
    failScore_ = Utils::Find<eng::Text>(t, "Fail/Score/Value");
}

void EndPanel::ShowSuccess(const Won& won) {
    SetShown(success_.Get(), true);
    SetShown(fail_.Get(), false);
    SetShown(restart_.Get(), false);
    CountUp(score_.Get(), won.score);
    if (best_) best_->SetText(std::to_string(won.best));
    SetShown(newBest_.Get(), won.newBest);
    // The paid row and the no-coins note exclude each other; with 0 coins the amount label is left
    // untouched, as its row is hidden.
    SetShown(amountRow_.Get(), won.coins > 0);
    SetShown(noCoins_.Get(), won.coins <= 0);
    if (won.coins > 0) CountUp(amount_.Get(), won.coins, "+");
}

void EndPanel::ShowFailure(float reached, int score) {
    SetShown(success_.Get(), false);
    SetShown(fail_.Get(), true);
    SetShown(restart_.Get(), true);
    // Rounded down, so 100% appears only for the whole way: 0.996 gives 99. The clamp keeps a
    // share outside 0..1 from showing as a negative or as more than 100.
    const int percent = static_cast<int>(std::floor(std::clamp(reached, 0.0f, 1.0f) * 100));
    CountUp(reach_.Get(), percent, "", "%");
    if (reachBar_) {
        eng::Image* bar = reachBar_.Get();
        eng::Tween::KillAll(bar);
        bar->SetFillAmount(0);
        eng::Ref<eng::Image> ref(bar);
        // The bar fills to the rounded percentage, not to `reached`, so it agrees with the label:
        // 0.637 gives "63%" and a fill of 0.63.
        eng::Tween::Value(0, percent / 100.0f, kCountSeconds, [ref](float v) {
            if (ref) ref->SetFillAmount(v);
        }).SetTarget(bar);
    }
    CountUp(failScore_.Get(), score);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EndPanel)
