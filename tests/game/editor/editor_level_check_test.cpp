// The editor's save runs the level check: a pane out of the ball's plane is
// named on the screen and in the log, and the level is saved all the same.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "game/ui/quick_hint.h"
#include "tests/game/editor/editor_fixture.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

using EditorLevelCheck = EditorFixture;

// Loads the same three-object level twice, with the glass pane at z -1 and then at z -6, and saves
// each through the window's own button handler. The toasts on screen after a save must name the
// pane in the first case and not in the second. Both saves must leave the level file in place, so
// the check warns without blocking.
TEST_F(EditorLevelCheck, SavingALevelWhoseGlassTheBallMissesSaysSo) {
    const std::string pillar =
        R"({"sx":2,"sy":30,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":15,"pz":0,"isGravity":0,"type":"Pillar"})";
    const std::string finish =
        R"({"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":36,"pz":-1.5,"isGravity":0,"type":"Terminus"})";
    auto glassAt = [](const char* z) {
        return std::string(R"({"sx":2.4,"sy":0.6,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":20,"pz":)") + z +
               R"(,"isGravity":0,"type":"Glass"})";
    };
    struct Case {
        const char* z;
        bool warned;
    };
    // The pane is the second entry in root and the toast calls it "object 1", so objects are
    // counted from zero.
    for (const Case c : {Case{"-1", true}, Case{"-6", false}}) {
        const std::string doc = R"({"ObjWidth":"1","RefreshDeathLine":"False","root":[)" + pillar + "," + glassAt(c.z) +
                                "," + finish + "]}";
        ASSERT_TRUE(Window()->LoadWorld(doc));
        Frames();
        // A hint still up from the earlier round goes at once, so the z -6 round, which expects no
        // warning, does not start with the old one.
        if (QuickHint::slef) eng::DestroyImmediate(QuickHint::slef->GetSceneObject());
        Window()->levelNumIn->SetText("1001");
        Window()->SaveBtnClick();
        bool named = false;
        for (const std::string& toast : Toasts()) {
            named = named || toast.starts_with("object 1 (Glass): the ball must strike the pane");
        }
        EXPECT_EQ(named, c.warned) << "glass at z " << c.z;
        EXPECT_TRUE(fs::exists(Base() / "Sigle" / "1001.json")) << "saved all the same";
    }
}

}  // namespace
}  // namespace game::testing
