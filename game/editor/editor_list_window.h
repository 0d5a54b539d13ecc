#pragma once
// EditorListWindow: the level browser of the level editor. A scrolling grid of
// level cells for a range of level numbers, each with its saved thumbnail and
// number; a click hands the level's key to the main window (which loads it) and
// closes the browser. It also shows and changes the editor's base folder.
//
// Template "UI/Prefab/EditorListWindow": "ScrollView/Viewport/Content" with the
// ListScrollRect, the inactive cell template "RawImage" (a raw image and a
// button on its node, the label "Text"), "Close", "ChangePathBtn" and
// "InputField". Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "game/editor/edit_level_item_view.h"
#include "game/editor/list_scroll_rect.h"
#include "game/ui/base_view.h"

namespace game {

class EditorListWindow : public BaseView {
    ENG_TYPE(EditorListWindow)
public:
    using PickCallback = std::function<void(const std::string&)>;

    eng::Ref<ListScrollRect> scrollList;
    eng::Ref<eng::SceneObject> selectItem;
    eng::Ref<eng::Button> close;
    eng::Ref<eng::Button> changePathBtn;
    eng::Ref<eng::InputField> changePathIn;
    int startId = 0;
    int endId = 0;
    int selectedId = 0;
    PickCallback callback;
    std::vector<eng::Ref<EditLevelItemView>> itemList;

    /// args: start (int), end (int), selected (int), callback (PickCallback).
    void Init(const ViewArgs& args) override;
    void UpdateItem(int i, int dataIndex);
    void ChangePathClick();

    void Awake() override;
};

}  // namespace game
