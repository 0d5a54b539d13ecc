#pragma once
// ListScrollRect: a recycling grid on the content node of a vertical scroll
// view. Only the cells that fit on screen exist (the rows the viewport shows,
// plus one); as the content moves they are given other data items and the
// item-update event tells their owner to refill them.
//
// Layout (set in the template): `columns` cells per row, each `cellSize`
// canvas units, `spacing` between them and around the grid; the grid is
// centred across the content. The content node is expected to be anchored
// across the viewport's top edge (its anchored y grows as the list scrolls
// down); the list sets its height. Main thread only.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/listener_list.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace eng {
class RectTransform;
class Transform;
}  // namespace eng

namespace game {

class ListScrollRect : public eng::Behaviour {
    ENG_TYPE(ListScrollRect)
public:
    /// Makes cell number `modelIndex` (creation order), first showing `dataIndex`.
    using CreateCell = std::function<eng::Transform*(int modelIndex, int dataIndex)>;
    /// Group headers are not used by this game's lists; the parameter is kept
    /// for the callers' form.
    using CreateGroup = std::function<eng::Transform*(int groupIndex)>;

    int columns = 4;
    eng::Vec2 cellSize{240, 280};
    eng::Vec2 spacing{20, 20};

    /// Raised whenever cell `modelIndex` must show data item `dataIndex`.
    eng::ListenerList<int, int> ED_UpdateItem;

    /// Sets the number of data items: makes as many cells as the viewport needs
    /// (through `create`), gives them data items 0, 1, 2, ... and raises the
    /// item-update event for each.
    void ListViewTranCount(int count, CreateCell create, int groupItemCount = 0, CreateGroup group = nullptr);
    /// The content position at which data item `dataIndex` stands at the top of
    /// the viewport (as far as the content can scroll).
    eng::Vec2 GetAnchoredPositionByDataIndex(int dataIndex) const;
    /// Lays the cells out for the content's current position and raises the
    /// item-update event for every cell.
    void ResetChildPositions();

    int Count() const { return count_; }
    int CellCount() const { return static_cast<int>(cells_.size()); }
    /// The data item cell `modelIndex` shows; -1 when it shows none.
    int DataIndexOf(int modelIndex) const;

    void Reflect(eng::Reflector& r) override;
    void LateUpdate() override;

private:
    eng::RectTransform* Content() const;
    float ViewportHeight() const;
    float RowStep() const { return cellSize.y + spacing.y; }
    int RowCount() const;
    void Refresh(bool force);

    int count_ = 0;
    std::vector<eng::Ref<eng::RectTransform>> cells_;
    std::vector<int> shown_;
    float laidOutAt_ = -1;
    float laidOutWidth_ = -1;
};

}  // namespace game
