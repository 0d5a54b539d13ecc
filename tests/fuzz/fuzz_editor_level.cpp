// The editor's level files: a level document in the editor's folder, loaded through
// the editor window's load button into the editor scene, then saved again. A damaged
// file is refused with a message and the editor stays usable.
//
// One editor serves every input, as one editor serves a designer's whole session:
// the scene is built once (building it, not the document, was nearly all of an
// input's time), each load replaces the level before, and the save writes the
// document without its thumbnail (a render of the scene, which no document
// reaches).

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/input_field.h"
#include "game/editor/editor_data.h"
#include "game/editor/editor_stage.h"
#include "game/editor/editor_ui_window.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

struct Editor {
    eng::SettingsStore store{std::string()};
    std::unique_ptr<eng::World> world;
    eng::Ref<game::EditorUIWindow> window;

    Editor() {
        eng::SettingsStore::Install(&store);
        eng::Screen::Set(540, 960);
        game::EditorData::SetPersistentDataPath(fuzzsupport::ScratchFolder("editor").string());
        world = std::make_unique<eng::World>();
        if (!world->LoadSceneNow("EditorScene")) return;
        for (int i = 0; i < 2; ++i) world->Frame(1.0f / 60);
        window = game::EditorUIWindow::Find();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietLog();
    static Editor editor;
    game::EditorUIWindow* window = editor.window.Get();
    if (!window || !window->levelNumIn) return 0;
    const fs::path file = fs::path(game::EditorData::GetPath()) / "1001.json";
    fs::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    window->history.Clear();
    window->levelNumIn->SetText("1001");
    window->LoadBtnClick();
    editor.world->Frame(1.0f / 60);
    if (game::EditorStage* stage = game::EditorStage::Inst.Get())
        game::EditorData::SaveJsonData("1001", stage->GetJson());
    editor.world->Frame(1.0f / 60);
    return 0;
}
