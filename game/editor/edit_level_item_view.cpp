/*
 * Fills a level cell and reports clicks on it. Awake caches the cell's components, UpdateItem
 * writes a level's number and thumbnail into them, and Init connects the button. The label text
 * doubles as the cell's state: the click handler reads the level from it, so a cell reused for
 * another level reports the one it shows now.
 */
#include "game/editor/edit_level_item_view.h"

#include "engine/platform/files/user_files.h"

#include <iterator>

#include "engine/core/type_registry.h"
#include "game/editor/editor_data.h"
#include "game/editor/editor_list_window.h"
#include "game/ui/ui_manager.h"
#include "game/ui/utils.h"

namespace game {

namespace {
const eng::Color kNoThumbnailColor{0.28f, 0.31f, 0.38f, 1};
}  // namespace

void EditLevelItemView::Awake() {
    eng::SceneObject* self = GetSceneObject();
    rawImage = self->GetComponent<eng::RawImage>();
    levelNum = Utils::Find<eng::Text>(GetTransform(), "Text");
    btn = self->GetComponent<eng::Button>();
}

// Each call adds another listener, so call it once per cell and after Awake; before that btn is
// null and nothing is bound.
void EditLevelItemView::Init(int id, std::function<void(const std::string&)> callBack) {
    if (!btn) return;
    eng::Ref<EditLevelItemView> self(this);
    btn->onClick.AddListener([self, callBack = std::move(callBack)] {
        // The handler may outlive the cell, hence the check of the captured Ref before the label
        // is read.
        if (!self) return;
        const std::string level = self->levelNum ? self->levelNum->GetText() : std::string();
        if (callBack) callBack(level);
        UIManager* ui = UIManager::GetInst(true);
        if (EditorListWindow* browser = ui ? ui->GetOpenWindow<EditorListWindow>() : nullptr) browser->Close();
    });
}

void EditLevelItemView::UpdateItem(int id) {
    const std::string text = std::to_string(id);
    if (rawImage) {
        eng::AssetPtr<eng::Texture> thumbnail = LoadTex(text);
        // Without a thumbnail the cell is a plain dark card, not a white one.
        rawImage->color = thumbnail ? eng::Color(1, 1, 1, 1) : kNoThumbnailColor;
        // The move empties thumbnail, so the colour has to be chosen first.
        rawImage->SetTexture(std::move(thumbnail));
    }
    if (levelNum) levelNum->SetText(text);
}

eng::AssetPtr<eng::Texture> EditLevelItemView::LoadTex(std::string_view id) {
    const std::string path = EditorData::GetSaveTexturePath() + "/" + std::string(id) + ".png";
    std::string text, error;
    if (!eng::UserFiles::Read(path, eng::UserFileKind::Image, text, error)) return nullptr;
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    auto texture = eng::AssetPtr<eng::Texture>::Make(215, 215);
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EditLevelItemView)
