// The settings panel, the pause overlay and the back key, on the shipped UI
// root and templates: they hold play while open, write the player's switches,
// and what they look like (written as PNGs when CORVELLE_SHOT_DIR names a folder).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/event_hooks.h"
#include "engine/render/bitmap.h"
#include "engine/render/offscreen_frame.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/audio/voice.h"
#include "game/shell/data/calm_mode.h"
#include "game/shell/main_scene.h"
#include "game/ui/back_key.h"
#include "game/ui/pause_view.h"
#include "game/ui/play_pause.h"
#include "game/ui/settings_view.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::testing {
namespace {

// Drives the settings panel, the pause overlay and the back key through UiFixture's World, and
// checks the state they share: the hold on play, the time scale, the particle density and the
// stored switches. Opening a view takes a hold that brings the time scale to 0, and closing it
// gives the hold back, so a test usually opens, presses, runs a frame and then reads the result.
// That state is class-level and outlives a test's World, which is why it is reset both before and
// after each test.
class ComfortViewsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        PlayPause::ResetClassState();
        eng::Time::SetTimeScale(1);
    }
    void TearDown() override {
        eng::Time::SetTimeScale(1);
        PlayPause::ResetClassState();
        // Calm mode lowers the density for the whole process. A test that stops at a failed ASSERT
        // while calm mode is on would otherwise pass the thinner particles on to the next one.
        eng::ParticleSystem::SetDensity(1);
        UiFixture::TearDown();
    }
    // Calls the button's own Press, with no pointer events or hit test. `path` is relative to the
    // view's root. A failed ASSERT here leaves only this helper, so the calling test carries on
    // after a missing button.
    void Press(const char* path, BaseView* view) {
        auto* button = Utils::Find<eng::Button>(view->GetTransform(), path);
        ASSERT_NE(button, nullptr) << path;
        button->Press();
    }
    // Without CORVELLE_SHOT_DIR nothing is rendered or written. The folder has to exist already,
    // as nothing here creates it.
    void MaybeWriteShot(const char* name) {
        const char* dir = std::getenv("CORVELLE_SHOT_DIR");
        if (!dir) return;
        std::string error;
        eng::Bitmap shot = eng::RenderWorldOffscreen(*world, 540, 960, &error);
        ASSERT_FALSE(shot.Empty()) << error;
        ASSERT_TRUE(eng::WritePngFile(std::string(dir) + "/" + name, shot, &error)) << error;
    }
};

TEST_F(ComfortViewsTest, SettingsPanelHoldsPlayAndWritesEverySwitch) {
    SettingsView* panel = SettingsView::Show();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(SettingsView::Show(), panel) << "one panel at a time";
    EXPECT_TRUE(PlayPause::IsHeld());
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
    Frames(2);
    // Labels come from the string table.
    auto* title = Utils::Find<eng::Text>(panel->GetTransform(), "Card/@Settings");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "SETTINGS");

    // Defaults: effects, music and vibration on, calm mode off.
    EXPECT_TRUE(SettingsView::IsOn(SettingsView::Row::SoundEffects));
    EXPECT_FALSE(SettingsView::IsOn(SettingsView::Row::Calm));
    auto* knob = Utils::Find<eng::RectTransform>(panel->GetTransform(), "Card/Calm/Switch/Knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_LT(knob->AnchoredPosition().x, 0) << "an off switch shows its knob on the left";

    // Calm comes last for a reason: once it is on, the vibration switch no longer answers, and the
    // stored 0 expected for vibration would never be written.
    for (const char* row : {"Card/Sound", "Card/Music", "Card/Vibration", "Card/Calm"}) Press(row, panel);
    // The fallback of -1 tells a switch stored as off (0) from a key that was never written.
    EXPECT_EQ(store.GetInt(Voice::voice, -1), 0);
    EXPECT_EQ(store.GetInt(Voice::music, -1), 0);
    EXPECT_EQ(store.GetInt(Voice::vibrate, -1), 0);
    EXPECT_EQ(store.GetInt(CalmMode::calm, -1), 1);
    EXPECT_GT(knob->AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(eng::ParticleSystem::Density(), CalmMode::kParticleDensity) << "calm mode applies at once";

    Press("Card/Calm", panel);
    EXPECT_EQ(store.GetInt(CalmMode::calm, -1), 0);
    EXPECT_FLOAT_EQ(eng::ParticleSystem::Density(), 1.0f);

    Press("Card/Done", panel);
    Frames(1);
    EXPECT_FALSE(SettingsView::inst);
    // Show was called twice but Done pressed once, so this also checks that the second Show added
    // no hold of its own.
    EXPECT_FALSE(PlayPause::IsHeld());
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
}

TEST_F(ComfortViewsTest, CalmModeShowsVibrationOffAndHoldsItsSwitchUntilCalmModeEnds) {
    SettingsView* panel = SettingsView::Show();
    ASSERT_NE(panel, nullptr);
    auto* knob = Utils::Find<eng::RectTransform>(panel->GetTransform(), "Card/Vibration/Switch/Knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_GT(knob->AnchoredPosition().x, 0) << "vibration on by default";

    Press("Card/Calm", panel);
    EXPECT_LT(knob->AnchoredPosition().x, 0) << "calm mode keeps the device still: the switch shows off";
    Press("Card/Vibration", panel);
    // Reading back the fallback -1 shows that neither calm mode nor the press stored anything for
    // vibration. That is how the player's own choice can return once calm mode ends.
    EXPECT_EQ(store.GetInt(Voice::vibrate, -1), -1) << "a held switch does not answer";
    EXPECT_LT(knob->AnchoredPosition().x, 0);

    Press("Card/Calm", panel);
    EXPECT_GT(knob->AnchoredPosition().x, 0) << "the player's own choice is back";
}

TEST_F(ComfortViewsTest, LosingFocusPausesUntilATapAndTheBackKeyTogglesThePause) {
    eng::SceneObject::Create("Main")->AddComponent<MainScene>();
    // Gives the new MainScene component a frame to start before the pause event is sent.
    Frames(1);
    eng::PlatformEvents::DispatchPause(true);
    ASSERT_TRUE(PauseView::inst) << "the window losing focus opens the pause overlay";
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
    eng::PlatformEvents::DispatchPause(false);
    Frames(3);
    EXPECT_TRUE(PauseView::inst) << "coming back finds the game still paused";
    auto* hint = Utils::Find<eng::Text>(PauseView::inst->GetTransform(), "@TapToResume");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text, "TAP TO RESUME");

    // A tap anywhere resumes.
    Down(eng::Vec2(100, 100));
    // Keeps press and release in separate frames, so the tap is seen as a touch that goes down and
    // then up.
    Frames(1);
    Up(eng::Vec2(100, 100));
    Frames(2);
    EXPECT_FALSE(PauseView::inst);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);

    // The back key with nothing open pauses, and again resumes.
    HandleBackKey();
    ASSERT_TRUE(PauseView::inst);
    HandleBackKey();
    Frames(1);
    EXPECT_FALSE(PauseView::inst);
    EXPECT_FALSE(PlayPause::IsHeld());

    // Over the settings panel the back key closes the panel, not the game.
    SettingsView::Show();
    Frames(1);
    HandleBackKey();
    Frames(1);
    EXPECT_FALSE(SettingsView::inst);
    EXPECT_FALSE(PauseView::inst);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
}

TEST_F(ComfortViewsTest, HoldsNestAndGiveBackTheTimeScaleThatWasSet) {
    // A scale other than 1 tells restoring the earlier value from simply setting 1. The scale goes
    // from 0.5 to 0 with both views open, stays 0 after Resume because one hold remains, and
    // returns to 0.5 when the panel closes.
    eng::Time::SetTimeScale(0.5f);
    PauseView::Show();
    SettingsView::Show();
    Frames(1);
    PauseView::inst->Resume();
    Frames(1);
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f) << "the panel still holds play";
    SettingsView::inst->Close();
    Frames(1);
    EXPECT_EQ(eng::Time::TimeScale(), 0.5f);
    PlayPause::Release();  // a stray release is ignored
    EXPECT_EQ(eng::Time::TimeScale(), 0.5f);
}

TEST_F(ComfortViewsTest, PanelAndOverlayAreDrawn) {
    // Over the main scene's sky, as the player sees them.
    ASSERT_TRUE(world->LoadSceneNow("MainScene"));
    Frames(3);
    std::string error;
    eng::Bitmap before = eng::RenderWorldOffscreen(*world, 540, 960, &error);
    ASSERT_FALSE(before.Empty()) << error;
    // Sums the colour channels and leaves alpha out. The pictures share one size, so the same
    // coordinates compare the same spot before and after.
    auto brightness = [](const eng::Bitmap& b, int x, int y) {
        const eng::Color c = b.GetPixel(x, y);
        return c.r + c.g + c.b;
    };
    SettingsView::Show();
    Frames(2);
    MaybeWriteShot("settings_panel.png");
    eng::Bitmap settings = eng::RenderWorldOffscreen(*world, 540, 960, &error);
    EXPECT_LT(brightness(settings, 270, 700), brightness(before, 270, 700)) << "the dark card covers the sky";
    SettingsView::inst->Close();
    // The panel has to be gone before the overlay is drawn, or its darkness could pass for the
    // overlay's dimming.
    Frames(1);
    PauseView::Show();
    Frames(2);
    MaybeWriteShot("pause_overlay.png");
    eng::Bitmap paused = eng::RenderWorldOffscreen(*world, 540, 960, &error);
    // A pixel near the corner is used because a card in the middle alone would not darken it.
    EXPECT_LT(brightness(paused, 40, 40), brightness(before, 40, 40)) << "the overlay dims the whole screen";
}

}  // namespace
}  // namespace game::testing
