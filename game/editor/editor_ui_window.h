#pragma once
// EditorUIWindow: the level editor's main window. A palette of every catalogue
// object as a live preview (a click adds that object at the camera's height);
// selection of level objects (outline and property panel); vertical dragging;
// nudging by a typed vector; the level's width and death-line flag; load, save
// (with a 512x512 thumbnail) and pack export by level key; the level browser;
// the play/edit toggle; undo and redo of every change to the level.
//
// It stands under the window root of the editor scene's UI (not opened through
// the window manager) and is found with GetOpenWindow / Find.
//
// Template contract (paths relative to the window's node): "Content",
// "Content/ScrollView", "Content/ScrollView/Viewport/Content" with the inactive
// entry template "item" (a raw image and a label in its subtree), "openMenu",
// "editorOrPlay" (a toggle with an image), "Content/levelLoadPanel" with
// "Input", "loadBtn", "saveBtn", "saveAllBtn", "levelList/ShowBtn",
// "levelList/Input", "levelList/Input2"; "Content/AddVec/Button",
// "Content/Width/InputField", "Content/Toggle"; the nudge inputs "AddVec/X",
// "AddVec/Y", "AddVec/Z". Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/event_data.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "game/editor/editor_history.h"
#include "game/shell/data/obj_setting.h"
#include "game/ui/base_view.h"

namespace eng {
class Texture;
}  // namespace eng

namespace game {

class BaseObj;
class EditorStage;
class UiPointerEvent;

class EditorUIWindow : public BaseView {
    ENG_TYPE(EditorUIWindow)
public:
    static constexpr const char* kTemplatePath = "UI/Prefab/EditorUIWindow";
    static constexpr int kThumbnailSize = 512;
    /// Localisation key of the hint shown when a level is full.
    static constexpr const char* kObjectLimitKey = "EditorObjectLimit";

    static constexpr const char* kLoadedMessage = "<color=green>{0}加载成功！</color>";
    static constexpr const char* kEmptyKeyMessage = "<color=red>level key 不能为空！！</color>";
    static constexpr const char* kEmptyEndMessage = "<color=red>请输入一个终止ID！！</color>";
    static constexpr const char* kNotNumberMessage = "<color=red>不是数字:</color>";
    static constexpr const char* kBadDocumentMessage = "<color=red>关卡数据错误:</color>";

    // ---- controls (looked up on creation) ----
    eng::Ref<eng::Transform> content;
    eng::Ref<eng::Transform> scrollTrans;
    eng::Ref<eng::Transform> scrollContent;
    eng::Ref<eng::Transform> imageTrans;
    eng::Ref<eng::Transform> openMenu;
    eng::Ref<eng::Toggle> editorOrPlay;
    eng::Ref<eng::Transform> levelLoadUI;
    eng::Ref<eng::InputField> levelNumIn;
    eng::Ref<eng::Button> LevelLoadBtn;
    eng::Ref<eng::Button> LevelSaveBtn;
    eng::Ref<eng::Button> LevelSaveAllBtn;
    eng::Ref<eng::Button> levelListBtn;
    eng::Ref<eng::InputField> levelListStartIn;
    eng::Ref<eng::InputField> levelListEndIn;
    eng::Ref<eng::Button> addVecBtn;
    eng::Ref<eng::InputField> widthIN;
    eng::Ref<eng::Toggle> refleshDeathToggle;

    // ---- state ----
    /// The selected level object, or null.
    eng::Ref<eng::SceneObject> selectObj;
    /// Offset from the pointer to the pressed object, in its parent's space (x, y).
    eng::Vec2 moveOffset{0};
    EditorHistory history;

    /// The open main window of the editor scene, or null.
    static EditorUIWindow* Find();

    // ---- handlers ----
    void PlayOrEdit(eng::Toggle* toggle);
    void LoadBtnClick();
    void SaveBtnClick();
    void SaveAllBtnClick();
    void LevelListBtnClick();
    void AddVecBtnClick();
    void OnTemplateClick(eng::PointerEventData& eventData, const GameObjData& data);
    void OnPointerDown(eng::PointerEventData& eventData, UiPointerEvent* sender);
    void OnMoveDrag(eng::PointerEventData& eventData, UiPointerEvent* sender);
    void MenuDrag(eng::PointerEventData& eventData, UiPointerEvent* sender);
    void OnWidthChanged(const std::string& value);
    void OnDeathLineChanged(bool value);

    // ---- operations ----
    /// Replaces the edited level by a document (a step of the history). False
    /// (logged) when the document is damaged: the objects before the fault stay.
    bool LoadWorld(std::string_view jsonStr);
    /// Writes `tex` as the thumbnail of `key`; false (logged) when it could not.
    bool SaveTex(std::string_view key, eng::Texture* tex);
    void CreateAllEntities();
    void ClearSelectObj();

    /// Records the level as it stands as an undo step, before a change (see
    /// EditorHistory for `tag`). Nothing while a step is being restored.
    void RecordChange(std::string_view tag = {});
    void Undo();
    void Redo();
    /// False (with a quick hint) when the level already holds the most objects
    /// a level may hold.
    bool CanAddObject();
    /// Gives a level object the editor's pointer relay: press or click selects
    /// (`selectOnPress`), drag moves.
    void BindObject(BaseObj* obj, bool selectOnPress);
    /// True while the level is being played.
    bool IsPlaying() const;

    void Awake() override;
    void Update() override;

private:
    void LookUpControls();
    void BindHandlers();
    void OnMenuClick(eng::PointerEventData& eventData);
    /// Rebuilds the level from a document without recording a step.
    bool BuildWorld(std::string_view jsonStr);
    void Restore(const std::string& json);
    void ShowEditingControls(bool show);

    bool restoring_ = false;
    /// The object whose press gave moveOffset (a drag of another one takes its own).
    eng::Ref<eng::SceneObject> offsetOwner_;
};

/// A number typed into an editor field: white space trimmed, then a whole decimal
/// number; nothing (logged with the text) otherwise. An empty text is `emptyValue`
/// when given, else nothing without a message.
std::optional<float> ParseEditorNumber(std::string_view text, std::optional<float> emptyValue = std::nullopt);
/// The same for a whole number.
std::optional<int> ParseEditorInt(std::string_view text);

}  // namespace game
