// The editor main window's level panel: load and save by level key (with a
// thumbnail), the pack export, the level browser, and the level's two settings
// (width and death line). Each outcome is logged in the editor's own words and
// shown on the screen in the player's language.

#include <algorithm>
#include <exception>
#include <filesystem>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/store/settings_store.h"
#include "game/editor/editor_data.h"
#include "game/editor/editor_language.h"
#include "game/editor/editor_list_window.h"
#include "game/editor/editor_stage.h"
#include "game/editor/editor_transform_border.h"
#include "game/editor/editor_ui_window.h"
#include "game/ui/quick_hint.h"
#include "game/ui/ui_manager.h"
#include "game/world/level_check.h"
#include "game/world/level_document.h"

namespace game {

namespace {

constexpr const char* kLevelCheckMessage = "<color=yellow>关卡检查：</color>";

// What the level check finds in the level just saved: every problem in the log,
// the first (with how many more) on screen. The level is saved all the same.
void ShowLevelCheck(const EditorStage& stage) {
    std::vector<BaseObj*> objects;
    if (eng::Transform* parent = stage.GameObjParent.Get()) {
        // The saved document's records, in its order (as WriteJson walks them).
        for (eng::Transform* child : parent->Children()) {
            eng::SceneObject* o = child->GetSceneObject();
            if (o->IsDestroying()) continue;
            if (BaseObj* obj = o->GetComponent<BaseObj>()) objects.push_back(obj);
        }
    }
    const std::vector<LevelProblem> problems =
        CheckLevelObjects(objects, stage.GameObjParent.Get(), GameLevelCheckRules());
    if (problems.empty()) return;
    std::vector<std::string> lines;
    const std::string text = FormatLevelProblems(problems);
    for (size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
        lines.push_back(text.substr(from, end - from));
        eng::Log::Warning(kLevelCheckMessage + lines.back());
    }
    if (QuickHint* hint = QuickHint::Inst()) {
        const size_t more = lines.size() - 1;
        hint->AddContent(lines.front() + (more > 0 ? " (+" + std::to_string(more) + ")" : std::string()));
    }
}

/// A typed level key as a path may hold it, or nothing (logged, and said on the screen).
std::optional<std::string> CheckedKey(std::string_view key) {
    std::optional<std::string> safe = EditorData::CheckLevelKey(key);
    if (!safe) ShowEditorNotice("EditorBadKey", std::string(key));
    return safe;
}

}  // namespace

void EditorUIWindow::LoadBtnClick() {
    const std::string key = levelNumIn ? levelNumIn->GetText() : std::string();
    if (key.empty()) {
        ShowEditorNotice("EditorNeedKey");
        return;
    }
    std::optional<std::string> safeKey = CheckedKey(key);
    if (!safeKey) return;
    std::optional<std::string> json = EditorData::ReadJsonData(*safeKey);
    if (!json || json->empty()) {
        ShowEditorNotice("EditorNoFile", *safeKey);
        return;
    }
    if (LoadWorld(*json)) {
        eng::Log::Info(eng::Format(kLoadedMessage, key));
        ShowEditorNotice("EditorLoaded", *safeKey);
    } else {
        ShowEditorNotice("EditorBadDocument");
    }
}

// The undo step has to be recorded first, because BuildWorld replaces the objects that the
// recorded document describes. BuildWorld records nothing itself, so a load that should be
// undoable goes through here.
bool EditorUIWindow::LoadWorld(std::string_view jsonStr) {
    RecordChange();
    return BuildWorld(jsonStr);
}

bool EditorUIWindow::BuildWorld(std::string_view jsonStr) {
    EditorStage* stage = EditorStage::Inst.Get();
    if (!stage) return false;
    // The objects of the old level go: nothing may stay selected or edited.
    ClearSelectObj();
    if (UIManager* ui = UIManager::GetInst(true)) ui->CloseOpenedWindow<EditorTransformBorder>();
    std::vector<BaseObj*> objects;
    bool built = true;
    try {
        objects = stage->CreateNew(jsonStr);
    } catch (const std::exception& e) {
        // A damaged document (LevelDocumentError, or anything a reader throws):
        // the objects built before the fault stay; undo brings the old level back.
        eng::Log::Error(std::string(kBadDocumentMessage) + e.what());
        // The exception takes CreateNew's result with it, so the objects built so far are gathered
        // again from the stage's parent node. They are then frozen and bound below like those of a
        // complete level.
        built = false;
        objects.clear();
        for (eng::Transform* child : stage->GameObjParent->Children()) {
            // An object already being destroyed may still hang under the parent; it must not be
            // bound as part of the new level.
            if (child->GetSceneObject()->IsDestroying()) continue;
            if (BaseObj* obj = child->GetSceneObject()->GetComponent<BaseObj>()) objects.push_back(obj);
        }
    }
    // The panel takes its values from the stage after a failed build too, so it shows what the
    // stage really holds.
    if (refleshDeathToggle) refleshDeathToggle->SetIsOn(stage->refreshDeathLine);
    if (widthIN) widthIN->SetText(eng::ToText(stage->objWidth));
    for (BaseObj* obj : objects) {
        EditorStage::Freeze(obj);
        // With false, a loaded object is selected by a click rather than by the press.
        BindObject(obj, false);
    }
    return built;
}

void EditorUIWindow::SaveBtnClick() {
    const std::string key = levelNumIn ? levelNumIn->GetText() : std::string();
    if (key.empty()) {
        eng::Log::Error(kEmptyKeyMessage);
        ShowEditorNotice("EditorNeedKey");
        return;
    }
    EditorStage* stage = EditorStage::Inst.Get();
    if (!stage) return;
    std::optional<std::string> safeKey = CheckedKey(key);
    if (!safeKey) return;
    // The thumbnail first: a save cut short leaves the old document beside a new
    // picture at worst, never a new document beside an old or missing one.
    eng::AssetPtr<eng::Texture> shot = Utils::Snapshoot(eng::Camera::Main(), kThumbnailSize, kThumbnailSize);
    SaveTex(*safeKey, shot.Get());
    if (!EditorData::SaveJsonData(*safeKey, stage->GetJson())) {
        ShowEditorNotice("EditorCannotWrite", *safeKey);
        return;
    }
    ShowLevelCheck(*stage);
    ShowEditorNotice("EditorSaved", *safeKey);
}

bool EditorUIWindow::SaveTex(std::string_view key, eng::Texture* tex) {
    if (!tex) {
        eng::Log::Error("EditorUIWindow: no thumbnail picture for level " + std::string(key));
        return false;
    }
    // The key is checked here as well, so that whoever calls this, only a plain level number
    // becomes part of the path.
    std::optional<std::string> safeKey = EditorData::CheckLevelKey(key);
    if (!safeKey) return false;
    const std::string folder = EditorData::GetSaveTexturePath();
    if (!EditorData::EnsureFolder(folder)) return false;
    const std::vector<uint8_t> png = tex->EncodeToPng();
    return EditorData::WriteFileReplacing(folder + "/" + *safeKey + ".png", png.data(), png.size());
}

void EditorUIWindow::SaveAllBtnClick() {
    const std::string text = levelNumIn ? levelNumIn->GetText() : std::string();
    if (text.empty()) {
        eng::Log::Error(kEmptyEndMessage);
        ShowEditorNotice("EditorNeedLastLevel");
        return;
    }
    std::optional<int> last = ParseEditorInt(text);
    if (!last) {
        ShowEditorNotice("EditorNotNumber", text);
        return;
    }
    EditorData::ExportResult result;
    if (!EditorData::SaveOfficialData(*last, &result)) {
        ShowEditorNotice("EditorExportFailed");
    } else if (result.exported == 0) {
        ShowEditorNotice("EditorNothingExported", result.first, *last);
    } else {
        ShowEditorNotice("EditorExported", result.exported, std::filesystem::path(result.path).filename().string());
    }
}

void EditorUIWindow::LevelListBtnClick() {
    eng::SettingsStore* store = eng::SettingsStore::Current();
    int start = store->GetInt(EditorData::kLevelListStartKey, EditorData::kDefaultListStart);
    int end = store->GetInt(EditorData::kLevelListEndKey, EditorData::kDefaultListEnd);
    const std::string startText = levelListStartIn ? levelListStartIn->GetText() : std::string();
    const std::string endText = levelListEndIn ? levelListEndIn->GetText() : std::string();
    // Both fields are read before anything is stored, so a bad one changes nothing.
    std::optional<int> typedStart, typedEnd;
    for (auto [text, typed] : {std::pair{&startText, &typedStart}, std::pair{&endText, &typedEnd}}) {
        if (text->empty() || (*typed = ParseEditorInt(*text))) continue;
        ShowEditorNotice("EditorNotNumber", *text);
        return;
    }
    std::string current = levelNumIn ? levelNumIn->GetText() : std::string();
    if (current.empty()) current = std::to_string(typedStart.value_or(start));
    std::optional<int> n = ParseEditorInt(current);
    if (!n) {
        ShowEditorNotice("EditorNotNumber", current);
        return;
    }
    if (typedStart) store->SetInt(EditorData::kLevelListStartKey, start = *typedStart);
    if (typedEnd) store->SetInt(EditorData::kLevelListEndKey, end = *typedEnd);

    std::vector<std::string> list = EditorData::LoadListData(start, end);
    if (start <= end && list.empty()) {
        ShowEditorNotice("EditorRangeTooLarge", start, end);
    }
    // Each missing file has its line in the log; the screen gets one summary
    // (over the browser, once it is open).
    const auto missing = std::count_if(list.begin(), list.end(), [](const std::string& doc) { return doc.empty(); });
    const size_t listed = list.size();
    const int selected = (*n < start || *n > end) ? start : *n;
    UIManager* ui = UIManager::GetInst();
    if (!ui) return;
    eng::Ref<EditorUIWindow> self(this);
    std::function<void(const std::string&)> callback = [self, list = std::move(list), start](const std::string& k) {
        EditorUIWindow* w = self.Get();
        if (!w) return;
        if (w->levelNumIn) w->levelNumIn->SetText(k);
        std::optional<int> level = ParseEditorInt(k);
        if (!level) return;
        const int64_t index = static_cast<int64_t>(*level) - start;
        if (index < 0 || index >= static_cast<int64_t>(list.size())) return;
        const std::string& doc = list[static_cast<size_t>(index)];
        if (!w->LoadWorld(doc)) ShowEditorNotice("EditorBadDocument");
        else if (doc.empty()) ShowEditorNotice("EditorNoFile", k);
        else ShowEditorNotice("EditorLoaded", k);
    };
    ui->OpenWindow<EditorListWindow>({start, end, selected, callback});
    if (missing > 0) ShowEditorNotice("EditorMissingFiles", missing, listed);
}

void EditorUIWindow::OnWidthChanged(const std::string& value) {
    EditorStage* stage = EditorStage::Inst.Get();
    if (value.empty() || !stage) return;
    std::optional<float> width = ParseEditorNumber(value);
    if (!width || *width == stage->objWidth) return;
    // Recorded before the assignment, so the undo step holds the old width; the tag joins the
    // keystrokes of one edit.
    RecordChange("width");
    stage->objWidth = *width;
}

void EditorUIWindow::OnDeathLineChanged(bool value) {
    EditorStage* stage = EditorStage::Inst.Get();
    // A value equal to the stage's stops here, so showing the stage's own setting in the toggle
    // cannot add an undo step.
    if (!stage || stage->refreshDeathLine == value) return;
    RecordChange();
    stage->refreshDeathLine = value;
}

}  // namespace game
