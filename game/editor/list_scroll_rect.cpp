/*
 * Spreads a small set of cells over a long list by finding the row at the top of the viewport and
 * handing out data items from there. ListViewTranCount sizes the content, creates missing cells
 * and forces a Refresh; after that LateUpdate calls Refresh only when the content's y or width
 * differs from the last layout. Refresh is the one place that positions cells and raises
 * ED_UpdateItem. shown_ runs parallel to cells_, so an unforced pass can move a cell without an
 * event when its item is unchanged.
 */
#include "game/editor/list_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace game {

void ListScrollRect::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("columns", columns);
    r.Field("cellSize", cellSize);
    r.Field("spacing", spacing);
}

eng::RectTransform* ListScrollRect::Content() const { return dynamic_cast<eng::RectTransform*>(GetTransform()); }

float ListScrollRect::ViewportHeight() const {
    auto* viewport = dynamic_cast<eng::RectTransform*>(GetTransform()->Parent());
    return viewport ? viewport->Size().y : 0.0f;
}

// Rounds up so that a part-filled last row counts: 10 items in 4 columns give (10 + 3) / 4 = 3
// rows.
int ListScrollRect::RowCount() const {
    const int perRow = std::max(1, columns);
    return (count_ + perRow - 1) / perRow;
}

int ListScrollRect::DataIndexOf(int modelIndex) const {
    if (modelIndex < 0 || modelIndex >= static_cast<int>(shown_.size())) return -1;
    return shown_[static_cast<size_t>(modelIndex)];
}

void ListScrollRect::ListViewTranCount(int count, CreateCell create, int groupItemCount, CreateGroup group) {
    count_ = std::max(0, count);
    const int perRow = std::max(1, columns);
    if (eng::RectTransform* content = Content()) {
        content->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, spacing.y + RowCount() * RowStep());
    }
    // The extra row covers the moment when one row is cut off at the top and another enters below:
    // a 900-unit viewport with 300-unit rows needs 3 + 1 = 4 rows, or 16 cells in 4 columns.
    const int visibleRows = static_cast<int>(std::ceil(ViewportHeight() / std::max(1.0f, RowStep()))) + 1;
    const int needed = std::min(count_, visibleRows * perRow);
    // Cells from earlier calls are kept, so only the shortfall is created; after a smaller count
    // Refresh deactivates the surplus.
    while (static_cast<int>(cells_.size()) < needed && create) {
        const int index = static_cast<int>(cells_.size());
        eng::Transform* cell = create(index, index);
        auto* rect = dynamic_cast<eng::RectTransform*>(cell);
        if (!rect) {
            eng::Log::Error("ListScrollRect: a cell without a rect transform; the list stops at " +
                            std::to_string(index));
            break;
        }
        cells_.emplace_back(rect);
    }
    shown_.assign(cells_.size(), -1);
    Refresh(true);
}

eng::Vec2 ListScrollRect::GetAnchoredPositionByDataIndex(int dataIndex) const {
    eng::RectTransform* content = Content();
    const float x = content ? content->AnchoredPosition().x : 0.0f;
    const int row = std::max(0, dataIndex) / std::max(1, columns);
    // With a content height of 7520 and a viewport of 900 the limit is 6620, so item 99 in row 24
    // asks for 7200 and gets 6620.
    const float furthest = std::max(0.0f, (content ? content->Size().y : 0.0f) - ViewportHeight());
    return eng::Vec2(x, std::clamp(row * RowStep(), 0.0f, furthest));
}

void ListScrollRect::ResetChildPositions() { Refresh(true); }

void ListScrollRect::LateUpdate() {
    eng::RectTransform* content = Content();
    // The content moved (scrolling) or changed width (a resized window).
    if (content && (content->AnchoredPosition().y != laidOutAt_ || content->Size().x != laidOutWidth_)) Refresh(false);
}

void ListScrollRect::Refresh(bool force) {
    eng::RectTransform* content = Content();
    if (!content) return;
    const float y = content->AnchoredPosition().y;
    laidOutAt_ = y;
    laidOutWidth_ = content->Size().x;
    const int perRow = std::max(1, columns);
    // Keeps the cells from running past the data: 25 rows and 16 cells in 4 columns allow row 21
    // at most as the first.
    const int lastFirstRow = std::max(0, RowCount() - static_cast<int>(cells_.size()) / perRow);
    const int firstRow = std::clamp(static_cast<int>(std::floor(y / std::max(1.0f, RowStep()))), 0, lastFirstRow);
    const float gridWidth = perRow * cellSize.x + (perRow - 1) * spacing.x;
    const float left = (content->Size().x - gridWidth) * 0.5f;
    for (size_t i = 0; i < cells_.size(); ++i) {
        eng::RectTransform* cell = cells_[i].Get();
        if (!cell) continue;
        // At y = 650 with 300-unit rows firstRow is 2, so in 4 columns cell 0 shows item 8.
        const int data = firstRow * perRow + static_cast<int>(i);
        const bool used = data < count_;
        cell->GetSceneObject()->SetActive(used);
        if (!used) {
            shown_[i] = -1;
            continue;
        }
        const int row = data / perRow;
        const int column = data % perRow;
        cell->SetAnchors(eng::Vec2(0, 1), eng::Vec2(0, 1));
        cell->SetPivot(eng::Vec2(0, 1));
        cell->SetSizeDelta(cellSize);
        cell->SetAnchoredPosition(eng::Vec2(left + column * (cellSize.x + spacing.x), -(spacing.y + row * RowStep())));
        if (force || shown_[i] != data) {
            // Stored before the event, so a handler that asks DataIndexOf already gets the new
            // item.
            shown_[i] = data;
            ED_UpdateItem.Invoke(static_cast<int>(i), data);
        }
    }
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ListScrollRect)
