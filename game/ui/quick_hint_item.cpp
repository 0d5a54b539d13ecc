/*
 * Runs one toast line from creation to removal. Create clones the template and fills the fields,
 * Start makes room by pushing older lines up, and Update waits, then moves and fades the line
 * until it destroys itself. IsDestroy marks a line as finished before its object is gone, so
 * neither CheakLast nor the toast view uses it again.
 */
#include "game/ui/quick_hint_item.h"

#include <cmath>

#include "engine/assets/prefab.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/utils.h"

namespace game {

QuickHintItem* QuickHintItem::Create(eng::SceneObject* _go, eng::Transform* parent, QuickHintItem* _last,
                                     const std::string& content) {
    if (!_go || !parent) return nullptr;
    eng::SceneObject* clone = eng::Instantiate(_go, parent, false);
    if (!clone) return nullptr;
    clone->SetActive(true);
    auto* item = clone->AddComponent<QuickHintItem>();
    item->go = clone;
    item->image = clone->GetComponent<eng::Image>();
    item->text = Utils::Find<eng::Text>(clone->GetTransform(), "Lb_description");
    if (item->text) item->text->SetText(content);
    item->canv = clone->GetComponent<eng::CanvasGroup>();
    item->last = _last;
    // CheakLast uses this as the spacing; without a rectangle it stays 0 and no older line is
    // pushed.
    if (auto* rect = eng::GetRect(item)) item->height = rect->Size().y;
    return item;
}

float QuickHintItem::Alpha() const { return canv ? canv->alpha : 1.0f; }

const std::string& QuickHintItem::Content() const {
    static const std::string kNone;
    return text ? text->GetText() : kNone;
}

void QuickHintItem::Reset() {
    hasGoneS = 0;
    GetTransform()->SetLocalPosition(eng::Vec3(0));
    if (canv) canv->alpha = 1;
}

void QuickHintItem::CheakLast() {
    QuickHintItem* below = last.Get();
    if (!below || below->IsDestroy || below->Alpha() <= 0) return;
    eng::Transform* mine = GetTransform();
    eng::Transform* theirs = below->GetTransform();
    const float d = std::abs(mine->LocalPosition().y - theirs->LocalPosition().y);
    if (d >= height) return;
    eng::Vec3 p = theirs->LocalPosition();
    // With height 60, this line at y 0 and the older one at 20, d is 20 and the older line rises
    // by 40 to 60.
    p.y += height - d;
    theirs->SetLocalPosition(p);
    // The raised line may now overlap the next older one, so it makes room in turn.
    below->CheakLast();
}

void QuickHintItem::Start() { CheakLast(); }

void QuickHintItem::Update() {
    if (hasGoneS < waitS) {
        // Unscaled time lets the wait run out even while play is paused at time scale 0.
        hasGoneS += eng::Time::UnscaledDeltaTime();
        return;
    }
    eng::Transform* t = GetTransform();
    t->SetLocalPosition(t->LocalPosition() + riseSpeed);
    if (!canv) {
        // A line without a group cannot fade: it goes once its still time is over.
        IsDestroy = true;
        eng::Destroy(GetSceneObject());
        return;
    }
    canv->alpha -= perCutA;
    if (canv->alpha <= 0) {
        IsDestroy = true;
        eng::Destroy(GetSceneObject());
    }
}

void QuickHintItem::OnDestroy() {
    IsDestroy = true;
    go.Reset();
    last.Reset();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::QuickHintItem)
