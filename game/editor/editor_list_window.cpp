/*
 * Shows a range of level numbers as a scrolling list of cells. Awake finds the template's nodes
 * and wires the two buttons; Init relies on those nodes, takes the range and the pick callback,
 * and gives the scroll list a function that makes cells. When the list reports a cell and a data
 * index, UpdateItem adds startId to get the level number that the cell shows.
 */
#include "game/editor/editor_list_window.h"

#include "engine/assets/prefab.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"
#include "game/editor/editor_data.h"

namespace game {

namespace {

// any_cast on a pointer matches the exact type and gives null otherwise, so a missing argument or
// one of another type yields the fallback instead of an exception.
template <class T>
T ArgOr(const ViewArgs& args, size_t i, T fallback) {
    if (i < args.size()) {
        if (const T* p = std::any_cast<T>(&args[i])) return *p;
    }
    return fallback;
}

}  // namespace

void EditorListWindow::Awake() {
    eng::Transform* self = GetTransform();
    scrollList = Utils::Find<ListScrollRect>(self, "ScrollView/Viewport/Content");
    if (eng::Transform* item = self->Find("RawImage")) selectItem = item->GetSceneObject();
    close = Utils::Find<eng::Button>(self, "Close");
    changePathBtn = Utils::Find<eng::Button>(self, "ChangePathBtn");
    changePathIn = Utils::Find<eng::InputField>(self, "InputField");
    if (!scrollList || !selectItem || !close || !changePathBtn || !changePathIn) {
        eng::Log::Warning(
            "EditorListWindow: the template lacks one of ScrollView/Viewport/Content (a ListScrollRect), "
            "RawImage, Close, ChangePathBtn, InputField");
    }
    if (changePathIn) changePathIn->SetText(EditorData::GetPath(false));
    eng::Ref<EditorListWindow> alive(this);
    if (close)
        close->onClick.AddListener([alive] {
            if (alive) alive->Close();
        });
    if (changePathBtn)
        changePathBtn->onClick.AddListener([alive] {
            if (alive) alive->ChangePathClick();
        });
}

void EditorListWindow::Init(const ViewArgs& args) {
    startId = ArgOr<int>(args, 0, 0);
    // Without an end the range is empty: one less than the start makes the count below 0.
    endId = ArgOr<int>(args, 1, startId - 1);
    selectedId = ArgOr<int>(args, 2, startId);
    callback = ArgOr<PickCallback>(args, 3, nullptr);
    ListScrollRect* list = scrollList.Get();
    if (!list || !selectItem) return;
    eng::Ref<EditorListWindow> self(this);
    // The listener is added before the list is filled, so an update raised during the filling
    // already reaches UpdateItem.
    list->ED_UpdateItem.AddListener([self](int i, int dataIndex) {
        if (self) self->UpdateItem(i, dataIndex);
    });
    // Both ends count, so 1001 to 1100 gives 100. The 64-bit sum cannot overflow for far-apart
    // bounds, and a reversed range comes out as 0 or less and is clamped to no cells.
    const int64_t count = static_cast<int64_t>(endId) - startId + 1;
    const int shown = static_cast<int>(std::clamp<int64_t>(count, 0, EditorData::kMaxRange));
    list->ListViewTranCount(shown, [self](int, int) -> eng::Transform* {
        EditorListWindow* w = self.Get();
        if (!w || !w->selectItem) return nullptr;
        eng::SceneObject* cell = eng::Instantiate(w->selectItem.Get(), w->scrollList->GetTransform(), false);
        cell->SetActive(true);
        auto* view = cell->AddComponent<EditLevelItemView>();
        view->Init(0, w->callback);
        // Cells are kept in the order they are made; UpdateItem uses the list's cell number as an
        // index into this vector.
        w->itemList.emplace_back(view);
        return cell->GetTransform();
    });
    if (auto* content = dynamic_cast<eng::RectTransform*>(list->GetTransform())) {
        // Only the y of the selected level's position is used, and the content keeps its x. Level
        // 1050 in a list from 1001 is data index 49.
        const eng::Vec2 at = list->GetAnchoredPositionByDataIndex(selectedId - startId);
        content->SetAnchoredPosition(eng::Vec2(content->AnchoredPosition().x, at.y));
    }
    list->ResetChildPositions();
}

void EditorListWindow::UpdateItem(int i, int dataIndex) {
    if (i < 0 || i >= static_cast<int>(itemList.size())) return;
    if (EditLevelItemView* cell = itemList[static_cast<size_t>(i)].Get()) cell->UpdateItem(startId + dataIndex);
}

void EditorListWindow::ChangePathClick() {
    // An empty field is ignored, so the stored base folder is not replaced by an empty text.
    if (!changePathIn || changePathIn->GetText().empty()) return;
    EditorData::levelFilePath(changePathIn->GetText());
    if (scrollList) scrollList->ResetChildPositions();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EditorListWindow)
