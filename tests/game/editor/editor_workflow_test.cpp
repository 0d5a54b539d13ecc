// A level designer at work in the real editor scene, driven by pointer and
// keys: palette, selection and dragging, copy, delete and undo, the width
// field, save with thumbnail, load, pack export, and the play toggle.

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/render/outline.h"
#include "engine/render/texture.h"
#include "game/player/camera_controller.h"
#include "game/player/player_ball.h"
#include "game/world/stage.h"
#include "tests/game/editor/editor_fixture.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

using EditorWorkflow = EditorFixture;

bool HasOutline(const BaseObj* obj) {
    std::vector<eng::Outline*> outlines;
    obj->GetSceneObject()->GetComponentsInChildren<eng::Outline>(outlines, true);
    return !outlines.empty();
}

/// What `corvelle-pack list FILE` prints (the tool stands beside this test binary).
std::string PackList(const fs::path& file) {
    std::error_code ec;
    const fs::path tool = fs::read_symlink("/proc/self/exe", ec).parent_path() / "corvelle-pack";
    EXPECT_TRUE(fs::exists(tool)) << tool;
    const std::string command = "'" + tool.string() + "' list '" + file.string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
    return out;
}

TEST_F(EditorWorkflow, FromThePaletteToAPackAndAPlayAndBack) {
    OpenMenu();
    eng::Transform* camera = eng::Camera::Main()->GetTransform();
    const float cameraY = camera->Position().y;

    // Add a Glass: it stands at the camera's height with its template's x and z.
    BaseObj* glass = AddFromPalette("Glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->Name(), "Glass");
    EXPECT_FLOAT_EQ(glass->GetTransform()->Position().y, cameraY);
    EXPECT_FLOAT_EQ(glass->GetTransform()->Position().x, 0);
    ASSERT_TRUE(glass->rig);
    EXPECT_TRUE(glass->rig->IsKinematic());

    // Drag it up 3 units: pressing selects it (outline, panel), the drag moves it vertically only.
    const eng::Vec3 start = glass->GetTransform()->Position();
    Drag(ScreenOf(glass), ScreenOfWorld(start + eng::Vec3(0, 3, 0)));
    EXPECT_NEAR(glass->GetTransform()->Position().y, start.y + 3, 0.02f);
    EXPECT_FLOAT_EQ(glass->GetTransform()->Position().x, start.x);
    EXPECT_FLOAT_EQ(glass->GetTransform()->Position().z, start.z);
    EXPECT_EQ(Window()->selectObj.Get(), glass->GetSceneObject());
    EXPECT_TRUE(HasOutline(glass));
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Panel()->target.Get(), glass);
    EXPECT_FLOAT_EQ(camera->Position().y, cameraY) << "a press on an object does not scroll";

    // LeftControl+D: a copy on top of it, not selected.
    Key(eng::Key::D, {eng::Key::LeftControl});
    std::vector<BaseObj*> objects = Objects();
    ASSERT_EQ(objects.size(), 2u);
    BaseObj* copy = objects[1];
    EXPECT_EQ(copy->Name(), "Glass");
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), glass->GetTransform()->LocalPosition());
    EXPECT_FALSE(HasOutline(copy));
    EXPECT_EQ(Window()->selectObj.Get(), glass->GetSceneObject());

    // Drag the one on top down 4 units, away from the other.
    const eng::Vec3 spot = glass->GetTransform()->Position();
    Drag(ScreenOfWorld(spot), ScreenOfWorld(spot - eng::Vec3(0, 4, 0)));
    BaseObj* moved = copy->GetTransform()->Position().y < spot.y - 1 ? copy : glass;
    BaseObj* stayed = moved == copy ? glass : copy;
    EXPECT_NEAR(moved->GetTransform()->Position().y, spot.y - 4, 0.02f);
    EXPECT_FLOAT_EQ(stayed->GetTransform()->Position().y, spot.y);

    // Select it and delete it with Delete; undo brings it back where it was.
    Click(ScreenOf(moved));
    ASSERT_NE(Panel(), nullptr);
    ASSERT_EQ(Panel()->target.Get(), moved);
    const std::string beforeDelete = Stage()->GetJson();
    Key(eng::Key::Delete);
    EXPECT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Panel(), nullptr);
    Key(eng::Key::Z, {eng::Key::LeftControl});
    EXPECT_EQ(Objects().size(), 2u);
    EXPECT_EQ(Stage()->GetJson(), beforeDelete);

    // Width 1.5, typed.
    Type(Window()->widthIN.Get(), "1.5");
    EXPECT_FLOAT_EQ(Stage()->objWidth, 1.5f);

    // Save as 1002: the document as GetJson gives it, and a 512x512 thumbnail.
    Type(Window()->levelNumIn.Get(), "1002");
    Click(Window()->LevelSaveBtn->GetTransform());
    const std::string saved = Stage()->GetJson();
    EXPECT_NE(saved.find(R"("ObjWidth":"1.5")"), std::string::npos);
    EXPECT_EQ(ReadFile(Base() / "Sigle/1002.json"), saved);
    const std::string png = ReadFile(Base() / "LevelTexture/1002.png");
    eng::AssetPtr<eng::Texture> thumbnail = eng::Texture::FromPng(std::vector<uint8_t>(png.begin(), png.end()));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->Width(), 512);
    EXPECT_EQ(thumbnail->Height(), 512);

    // Change the level, then load 1002 back: the same objects again.
    AddFromPalette("Coin");
    EXPECT_NE(Stage()->GetJson(), saved);
    Click(Window()->LevelLoadBtn->GetTransform());
    Frames();
    EXPECT_EQ(Stage()->GetJson(), saved);
    EXPECT_EQ(Objects().size(), 2u);
    EXPECT_EQ(CountLogs(eng::LogLevel::Info, "<color=green>1002加载成功！</color>"), 1);

    // Save 1001 and 1003 too, and export up to 1003: a pack of three.
    for (const char* key : {"1001", "1003"}) {
        Type(Window()->levelNumIn.Get(), key);
        Click(Window()->LevelSaveBtn->GetTransform());
    }
    Click(Window()->LevelSaveAllBtn->GetTransform());
    std::vector<fs::path> packs;
    for (const auto& entry : fs::directory_iterator(Base() / "OfficialJson")) packs.push_back(entry.path());
    ASSERT_EQ(packs.size(), 1u);
    const std::string listing = PackList(packs[0]);
    const std::string size = std::to_string(saved.size());
    EXPECT_EQ(listing, "count 3\n1001 " + size + "\n1002 " + size + "\n1003 " + size + "\n");

    // Play: the runtime stage from the document, with the real ball and follow camera.
    const std::string edited = Stage()->GetJson();
    const eng::Vec3 editCamera = camera->Position();
    auto previewPlaces = [&] {
        std::vector<eng::Vec3> places;
        world->ForEachObject([&](eng::SceneObject* o) {
            if (o->Name() == "Point")
                for (eng::Transform* model : o->GetTransform()->Children()) places.push_back(model->Position());
        });
        return places;
    };
    const std::vector<eng::Vec3> previews = previewPlaces();
    ASSERT_EQ(previews.size(), ObjSetting::inst()->gameObjData.size());
    Click(Window()->editorOrPlay->GetTransform());
    EXPECT_TRUE(Window()->IsPlaying());
    game::Stage* play = game::Stage::CurWorldInst.Get();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->levelKey, "1003");
    EXPECT_EQ(play->loadedObj.size(), 2u);
    ASSERT_TRUE(PlayerBall::inst);
    EXPECT_TRUE(PlayerBall::inst->GetSceneObject()->ActiveInHierarchy());
    EXPECT_TRUE(CameraController::inst->IsEnabled());
    EXPECT_FALSE(Stage()->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(Window()->content->GetSceneObject()->ActiveSelf());
    Frames(30);

    // Back: the edited objects as they were, the runtime world gone.
    Click(Window()->editorOrPlay->GetTransform());
    EXPECT_FALSE(Window()->IsPlaying());
    EXPECT_FALSE(game::Stage::CurWorldInst);
    Frames();
    EXPECT_TRUE(Stage()->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Stage()->GetJson(), edited);
    EXPECT_FALSE(PlayerBall::inst->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(CameraController::inst->IsEnabled());
    EXPECT_EQ(camera->Position(), editCamera);
    EXPECT_EQ(previewPlaces(), previews) << "the palette's movers stayed in their previews while the level played";
    int stages = 0;
    world->ForEachObject([&](eng::SceneObject* o) { stages += o->GetComponent<game::Stage>() != nullptr; });
    EXPECT_EQ(stages, 0);
}

}  // namespace
}  // namespace game::testing
