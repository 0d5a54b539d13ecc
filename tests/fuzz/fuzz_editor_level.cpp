// The editor's level files: a level document in the editor's folder, loaded through
// the editor window's load button into the editor scene, then saved again. A damaged
// file is refused with a message and the editor stays usable.

#include <unistd.h>

#include <filesystem>
#include <fstream>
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

const fs::path& ScratchFolder() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("corvelle-fuzz-editor-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietLog();
    eng::SettingsStore store{std::string()};
    eng::SettingsStore::Install(&store);
    eng::Screen::Set(540, 960);
    game::EditorData::SetPersistentDataPath(ScratchFolder().string());
    {
        eng::World world;
        if (world.LoadSceneNow("EditorScene")) {
            for (int i = 0; i < 2; ++i) world.Frame(1.0f / 60);
            game::EditorUIWindow* window = game::EditorUIWindow::Find();
            const fs::path file = fs::path(game::EditorData::GetPath()) / "1001.json";
            fs::create_directories(file.parent_path());
            {
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
            }
            if (window && window->levelNumIn) {
                window->levelNumIn->SetText("1001");
                window->LoadBtnClick();
                world.Frame(1.0f / 60);
                window->SaveBtnClick();
                world.Frame(1.0f / 60);
            }
        }
    }
    game::EditorData::SetPersistentDataPath("");
    eng::SettingsStore::Install(nullptr);
    return 0;
}
