// JSON assets loaded by path: prefabs and UI templates (cloned into the world and run
// a frame), scenes (loaded and run a frame), materials, meshes and animation clips,
// and the game's three settings assets. The first byte picks the kind; each input
// gets a world of its own, so nothing cached carries over from one input to the next.

#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/shell/data/game_setting.h"
#include "game/shell/data/obj_setting.h"
#include "game/shell/data/player_base_setting.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietLog();
    fuzzsupport::Reader in(data, size);
    const uint8_t kind = in.Byte();
    const std::string_view text = in.Rest();
    eng::Bytes bytes(text.begin(), text.end());

    eng::World world;
    eng::Resources& resources = world.GetResources();
    switch (kind % 4) {
        case 0: {
            resources.SetOverride("Fuzz/Prefab", bytes);
            if (eng::SceneObject* tpl = resources.LoadPrefab("Fuzz/Prefab")) {
                eng::Instantiate(tpl);
                world.Frame(1.0f / 60);
            }
            break;
        }
        case 1:
            resources.SetOverride("Scenes/Fuzz", bytes);
            if (world.LoadSceneNow("Fuzz")) world.Frame(1.0f / 60);
            break;
        case 2:
            resources.SetOverride("Fuzz/Asset", bytes);
            resources.LoadAny("Fuzz/Asset", [](eng::Object* o) { return dynamic_cast<eng::Material*>(o) != nullptr; });
            resources.LoadAny("Fuzz/Asset", [](eng::Object* o) { return dynamic_cast<eng::Mesh*>(o) != nullptr; });
            resources.LoadAny("Fuzz/Asset",
                              [](eng::Object* o) { return dynamic_cast<eng::AnimationClip*>(o) != nullptr; });
            break;
        default:
            resources.SetOverride("GameSetting", bytes);
            resources.SetOverride("ObjSetting", bytes);
            resources.SetOverride("PlayerBaseSetting", bytes);
            game::GameSetting::inst();
            game::ObjSetting::inst();
            game::PlayerBaseSetting::inst();
            break;
    }
    return 0;
}
