#pragma once
// EditorTransformBorder: the property panel of the selected level object. It
// shows the object's gravity flag and, for movers (MoveObj and subclasses),
// whether it moves and its speed, delay and both ends as typed fields with
// their labels; it copies the object; and it carries the editor's shortcuts
// while it is active: LeftControl+D copies, Delete deletes, F brings the camera
// to the object's height, Escape drops the selection. Shortcuts leave the keys
// alone while a text field is being typed in.
//
// Template "UI/Prefab/EditorTransformBorder" (paths relative to the panel):
// "Other" with the inactive row template "item" (label "Text", field
// "InputField") and the toggle "Toggle" (label "Label"); "Common/Gravity" (a
// toggle) and "Common/CopyBtn". Opened by the main window for one object and
// never re-targeted. The panel is as tall as what it shows: the gravity row
// alone for most objects, the mover's rows below it for movers. Its labels come
// from the strings table in the player's language. Main thread only.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/base_view.h"

namespace game {

class BaseObj;
class MoveObj;

class EditorTransformBorder : public BaseView {
    ENG_TYPE(EditorTransformBorder)
public:
    /// Strings-table keys of the mover's labels.
    static constexpr const char* kMoveLabel = "EditorMoves";
    static constexpr const char* kSpeedLabel = "EditorSpeed";
    static constexpr const char* kDelayLabel = "EditorDelay";
    static constexpr const char* kStartLabel = "EditorLeftEnd";
    static constexpr const char* kEndLabel = "EditorRightEnd";
    /// Vertical distance between two property rows, canvas units.
    static constexpr float kRowStep = 80;
    /// The panel's height above the type-specific rows (title and gravity row)
    /// and below them (the shortcut hint), canvas units.
    static constexpr float kCommonHeight = 180;
    static constexpr float kHintHeight = 100;

    eng::Ref<BaseObj> target;
    eng::Ref<eng::Transform> otherTrans;
    eng::Ref<eng::Transform> porpItemTrans;
    eng::Ref<eng::Toggle> propToggle;
    eng::Ref<eng::Toggle> useGravityToggle;
    eng::Ref<eng::Button> copyBtn;
    /// The rows made for the target, in order.
    std::vector<eng::Ref<eng::InputField>> rows;

    /// args[0]: the BaseObj to edit.
    void Init(const ViewArgs& args) override;
    void SetOtherProperty(BaseObj* obj);
    void CopyObj() { CopyObj(false); }
    /// Clones the target on top of itself (not selected; the flag changes nothing).
    void CopyObj(bool isCopy);
    /// Destroys the target and closes the panel.
    void OnDeleClick();
    /// Sets every label again in the player's language (after it changed).
    void Relabel();

    void Awake() override;
    void Update() override;

private:
    void AddRow(MoveObj* mover, const char* label, float MoveObj::*field, int index);
    void SetLabel(eng::Transform* parent, std::string_view path, const char* key);
    /// Makes the panel as tall as the rows it shows.
    void FitHeight(int rowCount, bool mover);

    struct KeyedLabel {
        eng::Ref<eng::Text> label;
        std::string key;
    };
    std::vector<KeyedLabel> keyedLabels_;
};

}  // namespace game
