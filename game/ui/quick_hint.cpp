/*
 * Posts toast lines into one shared view. Inst opens the view when none is live, Awake finds the
 * content node and line template, and AddContent either restarts the newest line or creates one
 * linked to it. Only the newest line is remembered here; older ones are reached through the chain.
 */
#include "game/ui/quick_hint.h"

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/ui_manager.h"

namespace game {

QuickHint* QuickHint::Inst() {
    if (!slef) {
        if (UIManager* manager = UIManager::GetInst()) slef = manager->OpenWindow<QuickHint>();
    }
    return slef.Get();
}

void QuickHint::SetVisible(bool able) {
    if (QuickHint* view = slef.Get()) view->GetSceneObject()->SetActive(able);
}

void QuickHint::Awake() {
    eng::Transform* content = GetTransform()->Find("content");
    cccontentTransform = dynamic_cast<eng::RectTransform*>(content);
    eng::Transform* board = content ? content->Find("Board") : nullptr;
    ccBoard = board ? board->GetSceneObject() : nullptr;
    if (!cccontentTransform || !ccBoard)
        eng::Log::Error("QuickHint: the template lacks \"content\" or \"content/Board\"");
}

QuickHintItem* QuickHint::AddContent(const std::string& content, PosOffset offse) {
    // Placement comes first, so even a repeated text moves the node and the lines already on it.
    if (eng::RectTransform* node = cccontentTransform.Get()) {
        switch (offse) {
            case PosOffset::Top:
                node->SetAnchors(eng::Vec2(0, 1), eng::Vec2(1, 1));
                node->SetAnchoredPosition(eng::Vec2(0, -120));
                break;
            case PosOffset::Middel:
                node->SetAnchors(eng::Vec2(0, 0.5f), eng::Vec2(1, 0.5f));
                node->SetAnchoredPosition(eng::Vec2(0, 20));
                break;
        }
    }
    QuickHintItem* newest = last.Get();
    // A line that has just faded out may still resolve until it is destroyed; IsDestroy keeps it
    // from being restarted.
    if (newest && !newest->IsDestroy && newest->Content() == content) {
        newest->Reset();
        return newest;
    }
    // A null newest ends the chain there; a failed creation leaves last empty and returns null.
    last = QuickHintItem::Create(ccBoard.Get(), cccontentTransform.Get(), newest, content);
    GetTransform()->SetAsLastSibling();
    return last.Get();
}

void QuickHint::OnDestroy() {
    last.Reset();
    if (slef.Get() == this) slef.Reset();
    BaseView::OnDestroy();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::QuickHint)
