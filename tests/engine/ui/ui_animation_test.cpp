// Clip colour keys on UI graphics: an image's tint and a label's colour follow
// the keys, and what is drawn follows them.

#include "engine/anim/animation.h"
#include "engine/assets/resources.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace uitest {
namespace {

class UiAnimation : public UiFixture {
protected:
    // Stores the JSON text as raw bytes under the path, so a component whose clip field names that
    // path can load it; register it before Play.
    void Clip(const std::string& path, const std::string& json) {
        world.GetResources().SetOverride(path, Bytes(json.begin(), json.end()));
    }
};

TEST_F(UiAnimation, ColourKeysDriveImagesAndLabels) {
    // Curve paths are relative to the panel that holds the Animation. Keys are time and value
    // pairs; a six-digit hex colour has alpha 1, as the last check expects.
    Clip("Anim/blink", R"({"assetType": "AnimationClip", "curves": [
        {"path": "Icon", "property": "color", "keys": [[0, [1, 1, 1, 1]], [1, [1, 0, 0, 0]]]},
        {"path": "Label", "property": "color", "keys": [[0, "#000000"], [1, "#00ff00"]]}]})");
    SceneObject* canvas = MakeCanvas();
    SceneObject* panel = MakeStretched("Panel", canvas);
    auto* icon = MakeImage("Icon", panel, Vec2(0.5f), Vec2(0), Vec2(100, 100))->GetComponent<Image>();
    auto* label = MakeRect("Label", panel, Vec2(0.5f), Vec2(0, 300), Vec2(400, 100))->AddComponent<Text>();
    label->text = "x";
    auto* anim = panel->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->clip = "Anim/blink";
    ASSERT_TRUE(anim->Play());
    // 30 steps of 1/60 s reach 0.5 s, so green goes from 1 to 0.5 on the icon and from 0 to 0.5 on
    // the label. The 0.02 tolerance covers one frame's change, about 0.017.
    for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60);  // half a second

    EXPECT_NEAR(icon->color.g, 0.5f, 0.02f);
    EXPECT_NEAR(icon->color.a, 0.5f, 0.02f);
    EXPECT_NEAR(icon->color.r, 1.0f, 1e-5f);
    EXPECT_NEAR(label->color.g, 0.5f, 0.02f);
    EXPECT_NEAR(label->color.r, 0.0f, 1e-5f);
    // The image's triangles carry the animated tint.
    UiDrawData data;
    UiSystem::Current().BuildDrawData(data);
    ASSERT_FALSE(data.vertices.empty());
    // The icon is the panel's first child, so its vertices lead the list.
    EXPECT_NEAR(data.vertices[0].color.a, icon->color.a, 1e-5f);

    // 70 frames make about 1.17 s, past the last key at 1 s.
    for (int i = 0; i < 40; ++i) world.Frame(1.0f / 60);
    EXPECT_EQ(icon->color, Color(1, 0, 0, 0)) << "the last key holds";
    EXPECT_EQ(label->color, Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace uitest
