// The editor main window's palette: one live preview per catalogue entry, and
// the click that adds that object to the level.

#include <algorithm>

#include "engine/assets/prefab.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/editor/editor_language.h"
#include "game/editor/editor_stage.h"
#include "game/editor/editor_ui_window.h"
#include "game/editor/obj_image_event.h"
#include "game/shell/data/game_layers.h"
#include "game/ui/quick_hint.h"
#include "game/ui/render_tex_manager.h"
#include "game/ui/static_utils.h"
#include "game/world/entities_factory.h"

namespace game {

namespace {

// Space between neighbouring entries, and also before the first column and row and after the last
// column.
constexpr float kEntryGap = 10;
// The previews' own backdrop: opaque, so that see-through objects (glass) show
// as what they are rather than as a faint smudge on the entry.
const eng::Color kPreviewBackdrop{0.22f, 0.25f, 0.32f, 1};

/// Lays the entries out column by column in as many rows as the palette's
/// viewport holds, and widens the scrolled content to the last column.
void LayOutEntries(eng::Transform* scrollContent, const std::vector<eng::RectTransform*>& entries) {
    auto* contentRect = dynamic_cast<eng::RectTransform*>(scrollContent);
    if (!contentRect || entries.empty()) return;
    // The first entry's size is used for the whole grid, so the entries are expected to share one
    // size.
    const eng::Vec2 cell = entries.front()->SizeDelta();
    const float viewHeight = contentRect->Size().y;
    // Each row takes a cell and a gap, after one gap at the top: a view 340 high with cells 100
    // high gives (340 - 10) / 110 = 3 rows. The lower limit of 1 keeps a very low view from
    // causing a division by zero below.
    const int rows = std::max(1, static_cast<int>((viewHeight - kEntryGap) / (cell.y + kEntryGap)));
    const float top = -kEntryGap;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int column = static_cast<int>(i) / rows;
        const int row = static_cast<int>(i) % rows;
        eng::RectTransform* rt = entries[i];
        // With anchors and pivot at the top left, the anchored position is the offset between the
        // two top-left corners, so rows further down have a more negative y.
        rt->SetAnchors(eng::Vec2(0, 1), eng::Vec2(0, 1));
        rt->SetPivot(eng::Vec2(0, 1));
        // With 3 rows and cells of 100 by 100, entry 4 lands in column 1, row 1, at (120, -120).
        rt->SetAnchoredPosition(eng::Vec2(kEntryGap + column * (cell.x + kEntryGap), top - row * (cell.y + kEntryGap)));
    }
    // Rounds up so that a partly filled last column counts: 7 entries in 3 rows need 3 columns,
    // which at 100 wide makes the content 340 wide.
    const int columns = (static_cast<int>(entries.size()) + rows - 1) / rows;
    contentRect->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal,
                                           kEntryGap + columns * (cell.x + kEntryGap));
}

}  // namespace

void EditorUIWindow::CreateAllEntities() {
    eng::Transform* parent = scrollContent.Get();
    eng::Transform* entryTemplate = imageTrans.Get();
    if (!parent || !entryTemplate) return;
    eng::Ref<EditorUIWindow> self(this);
    std::vector<eng::RectTransform*> laidOut;
    for (const GameObjData& data : ObjSetting::inst()->gameObjData) {
        eng::SceneObject* entry = eng::Instantiate(entryTemplate->GetSceneObject(), parent, false);
        entry->SetActive(true);

        eng::SceneObject* point = eng::SceneObject::Create("Point");
        auto* image = entry->GetComponentInChildren<eng::RawImage>(true);
        RenderTexManager::GetInstance()->InitForView(point, image, eng::Vec3(0), 2.0f);
        if (eng::Transform* rig = point->GetTransform()->Parent()) {
            if (auto* camera = rig->GetSceneObject()->GetComponentInChildren<eng::Camera>(true)) {
                camera->backgroundColor = kPreviewBackdrop;
            }
        }
        if (BaseObj* obj = EntitiesFactory::Create(data, point->GetTransform())) {
            // Only the preview cameras see the models, and the models stay still.
            StaticUtils::SetLayerIncludeChild(obj->GetSceneObject(), kPreviewLayer);
            EditorStage::Freeze(obj);
        }

        entry->SetName(data.name);
        if (auto* label = entry->GetComponentInChildren<eng::Text>(true)) {
            label->SetText(data.EditorShowName);
            // Named after its strings-table row, the label follows the player's language.
            const std::string key = EditorObjectNameKey(data.name);
            if (!key.empty()) label->GetSceneObject()->SetName(key);
        }

        auto* click = entry->AddComponent<ObjImageEvent>();
        click->data = data;
        click->onPointerClick.AddListener([self](eng::PointerEventData& e, const GameObjData& d) {
            if (self) self->OnTemplateClick(e, d);
        });
        if (auto* rt = dynamic_cast<eng::RectTransform*>(entry->GetTransform())) laidOut.push_back(rt);
    }
    LayOutEntries(parent, laidOut);
}

// Answers whether one more object fits, and shows the player a hint when the limit is reached. It
// also answers true when there is no stage, so a caller has to check the stage itself, as
// OnTemplateClick does.
bool EditorUIWindow::CanAddObject() {
    EditorStage* stage = EditorStage::Inst.Get();
    if (!stage || stage->ObjectCount() < BaseStage::kMaxObjects) return true;
    if (QuickHint* hint = QuickHint::Inst()) {
        hint->AddContent(StaticUtils::Language(kObjectLimitKey, BaseStage::kMaxObjects));
    }
    return false;
}

void EditorUIWindow::OnTemplateClick(eng::PointerEventData& eventData, const GameObjData& data) {
    // A pointer that is dragging, for instance to scroll the palette, must not add an object when
    // it is let go.
    if (eventData.dragging) return;
    EditorStage* stage = EditorStage::Inst.Get();
    if (!stage || !stage->GameObjParent || !CanAddObject()) return;
    // Recorded before Create, which puts the new object under the stage's parent node: the undo
    // step needs the level without it. The checks above come first so that a refused click leaves
    // no step behind.
    RecordChange();
    BaseObj* obj = EntitiesFactory::Create(data, stage->GameObjParent.Get());
    if (!obj) return;
    obj->IsSleep();
    EditorStage::Freeze(obj);
    stage->AddObjWithEditor(obj);
    // With true, the new object is selected on the press, so a drag of it starts with an offset
    // taken by OnPointerDown.
    BindObject(obj, true);
}

}  // namespace game
