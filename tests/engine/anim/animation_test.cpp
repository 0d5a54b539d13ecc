/*
 * Plays clips through Animation and Animator in a small world and compares node poses, play
 * states, delivered events and logged warnings with values worked out by hand. Clip and prefab
 * texts are put into the world's resources under a path, a component is pointed at that path, and
 * whole frames are run. The fixture gives each test a new world and log capture. The allocation
 * test is the exception in how it steps: after one ordinary frame it calls the animation system
 * directly, so that nothing else in a frame is measured.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animation_event.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/color_property.h"
#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/expect_vec.h"
#include "tests/support/frames.h"
#include "tests/support/log_capture.h"

using namespace eng;
using testsupport::ExpectVec;

namespace animtest {

// Receives clip events, as the game's event relay does.
class EventProbe : public Behaviour, public AnimationEventReceiver {
    ENG_TYPE(EventProbe)
public:
    std::vector<std::string> got;
    // Joining function and value lets a test check order and payload with one vector comparison.
    void OnAnimationEvent(const AnimEvent& e) override { got.push_back(e.function + ":" + e.value); }
};

// Counts clip events without allocating.
class EventCounter : public Behaviour, public AnimationEventReceiver {
    ENG_TYPE(EventCounter)
public:
    // A plain number, because the strings EventProbe collects would show up in the allocation
    // count.
    int count = 0;
    void OnAnimationEvent(const AnimEvent&) override { ++count; }
};

// A component with a colour, standing in for a renderer.
class Tint : public Behaviour {
    ENG_TYPE(Tint)
public:
    Color color{1, 1, 1, 1};
};

}  // namespace animtest

using animtest::EventCounter;
using animtest::EventProbe;
using animtest::Tint;
ENG_REGISTER_COMPONENT(EventProbe)
ENG_REGISTER_COMPONENT(Tint)
ENG_REGISTER_COMPONENT(EventCounter)

namespace {

// Registered during static initialization, before any test runs, so that "color" curves can find a
// Tint. The returned index is kept for looking the property up again.
const int kTintProperty =
    RegisterColorProperty<Tint>([](const Tint& t) { return t.color; }, [](Tint& t, const Color& c) { t.color = c; });

class AnimationTest : public testing::Test {
protected:
    // The tests step 0.25 s at a time and need each step to count in full. A clock limit below
    // that would shorten the steps and shift every expected pose.
    AnimationTest() { world.GetClock().maxDeltaTime = 1.0f; }

    // Nothing is parsed here: the text is stored as raw bytes under the path. That is why it
    // serves for prefab documents and for deliberately broken JSON as well.
    void Clip(const std::string& path, const std::string& json) {
        world.GetResources().SetOverride(path, Bytes(json.begin(), json.end()));
    }
    // Four default frames make one second, and 0.25 is exact in binary, so times such as 0.5 or 1
    // are hit without rounding drift.
    void Frames(int n, float dt = 0.25f) { testsupport::RunFrames(world, n, dt); }
    // Root "Rig" with the child path "Arm/Hand" and a child "Glow".
    SceneObject* MakeRig() {
        SceneObject* rig = SceneObject::Create("Rig");
        SceneObject* arm = SceneObject::Create("Arm", rig->GetTransform());
        SceneObject::Create("Hand", arm->GetTransform());
        SceneObject::Create("Glow", rig->GetTransform());
        return rig;
    }
    /// The warnings and errors logged so far.
    std::vector<std::string> Warnings() const { return logs.LinesFrom(LogLevel::Warning); }
    // Matches a part of a line, so a test needs to quote only the words it cares about. Lines
    // dropped by logs.Clear() no longer count.
    bool Warned(std::string_view part) const {
        for (const auto& w : Warnings())
            if (w.find(part) != std::string::npos) return true;
        return false;
    }

    // Declared before the log capture, so it is built first and destroyed last. The capture lives
    // only while the world exists.
    World world;
    testsupport::LogCapture logs;
};

TEST_F(AnimationTest, DefaultClipMovesAChildAlongItsKeys) {
    // The two curves also cover both spellings of a key: a [time, value] pair and an object with
    // "t" and "v".
    Clip("Anim/arm", R"({"assetType": "AnimationClip", "curves": [
        {"path": "Arm/Hand", "property": "localPosition",
         "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]], [2, [10, 10, 0]]]},
        {"path": "Arm", "property": "localScale", "interpolation": "step",
         "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 1, "v": [2, 2, 2]}]}]})");
    SceneObject* rig = MakeRig();
    Transform* hand = rig->GetTransform()->Find("Arm/Hand");
    Transform* arm = rig->GetTransform()->Find("Arm");
    auto* anim = rig->AddComponent<Animation>();
    // Switched off so that only the explicit Play() below can start the clip.
    anim->playAutomatically = false;
    anim->clip = "Anim/arm";
    EXPECT_TRUE(anim->Play());
    EXPECT_TRUE(anim->IsPlaying("arm"));  // named after its file
    // At 0.5 s the hand is halfway between the keys at 0 and 1, so x is 5.
    Frames(2);
    ExpectVec(hand->LocalPosition(), Vec3(5, 0, 0));
    ExpectVec(arm->LocalScale(), Vec3(1));  // stepped: the first key holds until the second
    // Six frames in all put the clip at 1.5 s, halfway from (10, 0, 0) to (10, 10, 0). The stepped
    // scale passed its second key at 1 s.
    Frames(4);
    ExpectVec(hand->LocalPosition(), Vec3(10, 5, 0));
    ExpectVec(arm->LocalScale(), Vec3(2));
    EXPECT_TRUE(anim->IsPlaying());
    // Now at 2.25 s, beyond the last key at 2, which ends the clip.
    Frames(3);
    ExpectVec(hand->LocalPosition(), Vec3(10, 10, 0));  // a Once clip holds its last pose
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(AnimationTest, ActivationKeysAndAutomaticPlayOnEnable) {
    // The last key uses 0 in place of false, so numbers have to be accepted as activation values
    // too.
    Clip("Anim/flash", R"({"assetType": "AnimationClip", "curves": [
        {"path": "Glow", "property": "active", "keys": [[0, false], [0.5, true], [1, 0]]}]})");
    SceneObject* rig = MakeRig();
    SceneObject* glow = rig->GetTransform()->Find("Glow")->GetSceneObject();
    auto* anim = rig->AddComponent<Animation>();
    anim->clip = "Anim/flash";
    // Added with playAutomatically but no clip yet: nothing plays until enabled again.
    EXPECT_FALSE(anim->IsPlaying());
    // Automatic play happens on enabling, and the clip was assigned after that. Switching the
    // object off and on enables the component again, this time with a clip to play.
    rig->SetActive(false);
    rig->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_FALSE(glow->ActiveSelf());  // the first pose is written at once
    // Exactly 0.5 s: a key already applies at its own time, not only after it.
    Frames(2);
    EXPECT_TRUE(glow->ActiveSelf());
    Frames(2);
    EXPECT_FALSE(glow->ActiveSelf());

    // Disabling stops it where it is; enabling plays the default clip from the start.
    anim->Play();
    // Stops at 0.5 s, where Glow is on, so that the check after disabling can tell a held pose
    // from one that moved on.
    Frames(2);
    anim->SetEnabled(false);
    EXPECT_FALSE(anim->IsPlaying());
    // Had the clip kept running, these frames would take it to 1 s and switch Glow off. Glow still
    // being on shows that disabling froze it.
    Frames(2);
    EXPECT_TRUE(glow->ActiveSelf());
    anim->SetEnabled(true);
    // Back to the pose of the key at 0, written during enabling without a frame in between.
    EXPECT_FALSE(glow->ActiveSelf());
    EXPECT_NEAR(anim->PlayedTime(), 0, 1e-9);
}

// The death effect: a template whose Animation plays by itself once cloned.
TEST_F(AnimationTest, AnInstantiatedTemplatePlaysItsDefaultClip) {
    Clip("Anim/burst", R"({"assetType": "AnimationClip", "curves": [
        {"path": "Shard", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]]}]})");
    // playAutomatically is not mentioned in the document, so the test also relies on its default
    // being on.
    Clip("Prefabs/burst", R"({"name": "burst", "components": [{"type": "Animation", "clip": "Anim/burst"}],
        "children": [{"name": "Shard"}]})");
    SceneObject* prefab = world.GetResources().LoadPrefab("Prefabs/burst");
    ASSERT_TRUE(prefab);
    SceneObject* fx = Instantiate(prefab);
    auto* anim = fx->GetComponent<Animation>();
    ASSERT_TRUE(anim);
    EXPECT_TRUE(anim->IsPlaying());
    // Half of a one-second move by 2 units, hence a height of 1.
    Frames(2);
    EXPECT_NEAR(fx->GetTransform()->Find("Shard")->LocalPosition().y, 1, 1e-5f);
    // The template itself never plays.
    EXPECT_FALSE(prefab->GetComponent<Animation>()->IsPlaying());
    EXPECT_EQ(prefab->GetTransform()->Find("Shard")->LocalPosition().y, 0);
}

TEST_F(AnimationTest, WrapModes) {
    struct Case {
        const char* wrap;
        // Position x after 1.25 s of a one-second move from 0 to 1. Loop starts over and is at
        // 1.25 - 1 = 0.25; PingPong is on its way back at 2 - 1.25 = 0.75. Once and ClampForever
        // both hold 1, so only playingAfter tells them apart.
        float expectedAt1_25;
        bool playingAfter;
    };
    const Case cases[] = {
        {"Once", 1.0f, false},
        {"Loop", 0.25f, true},
        {"PingPong", 0.75f, true},
        {"ClampForever", 1.0f, true},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrap);
        // Each case gets its own path, so none can pick up a clip loaded for an earlier one.
        std::string path = "Anim/wrap" + std::to_string(i++);
        Clip(path, std::string(R"({"assetType": "AnimationClip", "wrap": ")") + c.wrap +
                       R"(", "curves": [{"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}]})");
        SceneObject* o = SceneObject::Create("O");
        auto* anim = o->AddComponent<Animation>();
        anim->clip = path;
        // Needed although automatic play is left on: the component was enabled before it had a
        // clip. The curve names no path and therefore moves the object itself.
        anim->Play();
        Frames(5);
        EXPECT_NEAR(o->GetTransform()->LocalPosition().x, c.expectedAt1_25, 1e-5f);
        EXPECT_EQ(anim->IsPlaying(), c.playingAfter);
    }
}

TEST_F(AnimationTest, AnimatorEntersStatesByName) {
    Clip("Anim/chestbox_idle", R"({"assetType": "AnimationClip", "wrap": "Loop", "curves": [
        {"path": "Lid", "property": "localRotation", "keys": [[0, [0, 0, 0]], [1, [0, 0, 0]]]}]})");
    Clip("Anim/chestbox_open", R"({"assetType": "AnimationClip", "curves": [
        {"path": "Lid", "property": "localRotation", "keys": [[0, [0, 0, 0]], [0.5, [-90, 0, 0]]]}]})");
    // Built from a prefab document: the states are reflected fields.
    Json doc = Json::parse(R"({"name": "Terminus", "children": [
        {"name": "Chest", "active": false, "components": [{"type": "Animator", "defaultState": "chestbox_idle",
            "states": [{"name": "chestbox_idle", "clip": "Anim/chestbox_idle"},
                       {"name": "chestbox_open", "clip": "Anim/chestbox_open", "speed": 2}]}],
         "children": [{"name": "Lid"}]}]})");
    std::string error;
    SceneObject* finish = BuildLive(doc, nullptr, &error);
    ASSERT_TRUE(finish) << error;
    // The argument true includes inactive objects; Chest starts inactive and would be missed
    // otherwise.
    auto* animator = finish->GetComponentInChildren<Animator>(true);
    ASSERT_TRUE(animator);
    ASSERT_EQ(animator->states.size(), 2u);
    EXPECT_FALSE(animator->Play("chestbox_open"));  // inactive: nothing happens
    Transform* chest = animator->GetTransform();
    chest->GetSceneObject()->SetActive(true);
    EXPECT_TRUE(animator->IsInState("chestbox_idle"));  // the default state on enable

    EXPECT_TRUE(animator->Play("chestbox_open"));
    EXPECT_EQ(animator->CurrentState(), "chestbox_open");
    Frames(1);  // 0.25 s at speed 2 reaches the end
    Transform* lid = chest->Find("Lid");
    // A turn of -90 degrees about x takes the forward axis to straight up, which is the clip's
    // last key.
    ExpectVec(lid->LocalRotation() * Vec3(0, 0, 1), Vec3(0, 1, 0));
    EXPECT_FALSE(animator->IsPlaying());

    // An unknown state name is refused with a warning and leaves the current state as it was.
    EXPECT_FALSE(animator->Play("chestbox_shut"));
    EXPECT_TRUE(Warned("no state 'chestbox_shut'"));
    EXPECT_EQ(animator->CurrentState(), "chestbox_open");

    // A clone carries the states.
    SceneObject* copy = Instantiate(finish);
    auto* copied = copy->GetComponentInChildren<Animator>(true);
    ASSERT_TRUE(copied);
    // The speed of 2 comes from the document, so finding it in the clone shows that the entries
    // were copied with their values, not just their number.
    EXPECT_EQ(copied->states[1].speed, 2);
    EXPECT_TRUE(copied->Play("chestbox_open"));
}

TEST_F(AnimationTest, MissingOrDamagedClipsAreReportedNotFatal) {
    SceneObject* o = SceneObject::Create("Ring");
    auto* anim = o->AddComponent<Animation>();
    anim->clip = "Anim/nowhere";
    // A clip that can't be found makes Play() return false and log the object's name with the
    // path, so that the faulty object can be traced.
    EXPECT_FALSE(anim->Play());
    EXPECT_TRUE(Warned("Animation on 'Ring': animation clip 'Anim/nowhere' not found"));
    EXPECT_FALSE(anim->Play("whatever"));
    EXPECT_TRUE(Warned("no clip named 'whatever'"));
    // A component with no clip assigned has nothing to play, which is also reported by the return
    // value alone.
    auto* bare = SceneObject::Create("Bare")->AddComponent<Animation>();
    EXPECT_FALSE(bare->Play());

    // Unreadable curves are skipped, the good one still plays; a missing node too.
    logs.Clear();
    // Curves 0 to 3 each fail to parse in their own way: an unknown property, keys out of time
    // order, two numbers for a vector, an unreadable colour. Curve 4 parses but finds no node
    // named Ghost when played. Curve 5 is good and must survive its neighbours.
    Clip("Anim/partly", R"({"assetType": "AnimationClip", "wrap": "sideways", "length": -3, "curves": [
        {"property": "wobble", "keys": [[0, [0, 0, 0]]]},
        {"property": "localScale", "keys": [[1, [1, 1, 1]], [0, [2, 2, 2]]]},
        {"property": "localPosition", "keys": [[0, [0, 0]]]},
        {"property": "color", "keys": [[0, "#zzzzzz"]]},
        {"path": "Ghost", "property": "localPosition", "keys": [[0, [1, 1, 1]]]},
        {"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 4, 0]]]}],
      "events": [{"time": "soon"}]})");
    anim->clip = "Anim/partly";
    EXPECT_TRUE(anim->Play());
    // An exact count, so a fault that is reported twice or passed over in silence fails the test.
    // It relies on the log having been cleared just before.
    EXPECT_EQ(Warnings().size(), 8u);  // wrap, length, four curves, one event, the missing node
    EXPECT_TRUE(Warned("animation clip partly: curve 0 skipped: unknown property 'wobble'"));
    EXPECT_TRUE(Warned("comes before the key ahead of it"));
    EXPECT_TRUE(Warned("animates 'Ghost', which is not there"));
    // Halfway to the key at 1 s gives a height of 2, so the rejected wrap and length did not stop
    // normal playback.
    Frames(2);
    EXPECT_NEAR(o->GetTransform()->LocalPosition().y, 2, 1e-5f);

    // A document that is no clip at all, and broken JSON.
    std::string error;
    // Valid JSON without the clip's assetType is refused, and the message names the missing field.
    // The array below is refused before any field could be looked up.
    EXPECT_FALSE(AnimationClip::FromJson(Json::parse(R"({"name": "Prefab"})"), "x", &error));
    EXPECT_NE(error.find("assetType"), std::string::npos);
    EXPECT_FALSE(AnimationClip::FromJson(Json::array(), "x", &error));
    // The text breaks off inside the curves list, so it fails in the JSON parser rather than in
    // the clip reader.
    Clip("Anim/broken", "{\"assetType\": \"AnimationClip\", \"curves\": [");
    anim->clip = "Anim/broken";
    EXPECT_FALSE(anim->Play());
}

TEST_F(AnimationTest, EventsReachReceiversOncePerPass) {
    // The events are listed out of order on purpose: "begin" at 0 has to arrive before "crack" at
    // 0.5. With no curves, the clip takes its duration from "length".
    Clip("Anim/once", R"({"assetType": "AnimationClip", "length": 1,
        "events": [{"time": 0.5, "function": "NameToEvent", "value": "crack"},
                   {"time": 0, "function": "NameToEvent", "value": "begin"}]})");
    Clip("Anim/loop", R"({"assetType": "AnimationClip", "wrap": "Loop", "length": 1,
        "events": [{"time": 0.5, "function": "Tick"}]})");
    SceneObject* o = SceneObject::Create("Fx");
    auto* probe = o->AddComponent<EventProbe>();
    auto* anim = o->AddComponent<Animation>();
    anim->clip = "Anim/once";
    // Extra clips can be played by name; the default one in "clip" need not be among them.
    anim->clips = {"Anim/loop"};
    anim->Play();
    // 1.5 s runs past the end of the one-second clip, so an event that fired again while the last
    // pose is held would show up here.
    Frames(6);
    EXPECT_EQ(probe->got, (std::vector<std::string>{"NameToEvent:begin", "NameToEvent:crack"}));

    probe->got.clear();
    EXPECT_TRUE(anim->Play("loop"));
    Frames(10);  // 2.5 s: passes 0.5, 1.5 and 2.5
    EXPECT_EQ(probe->got.size(), 3u);
    // The next second contains the event at 3.5 s. The count staying at 3 shows that a disabled
    // receiver is passed over while the animation itself goes on.
    probe->SetEnabled(false);
    Frames(4);
    EXPECT_EQ(probe->got.size(), 3u);
}

TEST_F(AnimationTest, ColourKeysDriveARegisteredColourProperty) {
    // Colours may be number lists or hex strings, and one curve may mix them. The Body curve fades
    // from opaque white to transparent black.
    Clip("Anim/fade", R"({"assetType": "AnimationClip", "curves": [
        {"path": "Body", "property": "color", "keys": [[0, [1, 1, 1, 1]], [1, "#00000000"]]},
        {"path": "Plain", "property": "color", "keys": [[0, [1, 0, 0]]]}]})");
    SceneObject* o = SceneObject::Create("Skin");
    auto* tint = SceneObject::Create("Body", o->GetTransform())->AddComponent<Tint>();
    SceneObject::Create("Plain", o->GetTransform());
    auto* anim = o->AddComponent<Animation>();
    anim->clip = "Anim/fade";
    anim->Play();
    // Checked before any frame has run: the missing colour property is already reported when the
    // clip starts.
    EXPECT_TRUE(Warned("colours 'Plain', which has no component with a colour property"));
    // Halfway through the fade, red and alpha are both 0.5.
    Frames(2);
    EXPECT_NEAR(tint->color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(tint->color.a, 0.5f, 1e-5f);
    EXPECT_TRUE(GetColorProperty(kTintProperty));

    // A mesh renderer's colour is its own material instance's: the shared one stays.
    AssetPtr<Material> shared = Material::Create(ShaderKind::Unlit, Color(1, 1, 1, 1));
    SceneObject* ball = SceneObject::Create("Ball");
    auto* renderer = SceneObject::Create("Body", ball->GetTransform())->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    auto* fade = ball->AddComponent<Animation>();
    fade->clip = "Anim/fade";
    fade->Play();
    Frames(1);
    // After 0.25 s green has gone a quarter of the way from 1 to 0. By now SharedMaterial()
    // returns the renderer's own instance, not the material assigned above.
    EXPECT_NEAR(renderer->SharedMaterial()->color.g, 0.75f, 1e-5f);
    EXPECT_EQ(shared->color, Color(1, 1, 1, 1));
}

TEST_F(AnimationTest, ScaledAndUnscaledTimeAndADestroyedNode) {
    Clip("Anim/slide", R"({"assetType": "AnimationClip", "curves": [
        {"path": "Part", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]},
        {"property": "localEulerAngles", "keys": [[0, [0, 0, 0]], [1, [0, 720, 0]]]}]})");
    SceneObject* a = SceneObject::Create("A");
    SceneObject* partA = SceneObject::Create("Part", a->GetTransform());
    SceneObject* b = SceneObject::Create("B");
    SceneObject* partB = SceneObject::Create("Part", b->GetTransform());
    auto* scaled = a->AddComponent<Animation>();
    auto* unscaled = b->AddComponent<Animation>();
    scaled->clip = unscaled->clip = "Anim/slide";
    // The only difference between the two objects, so any difference in their poses comes from the
    // time scale.
    unscaled->unscaledTime = true;
    scaled->Play();
    unscaled->Play();
    // Scaled time stands still from here, while unscaled time still advances by 0.25 s a frame.
    Time::SetTimeScale(0);
    Frames(1);
    EXPECT_EQ(partA->GetTransform()->LocalPosition().x, 0);
    EXPECT_NEAR(partB->GetTransform()->LocalPosition().x, 0.25f, 1e-5f);
    // Euler keys spin beyond a turn: 180 degrees a quarter of the way to 720.
    ExpectVec(b->GetTransform()->LocalRotation() * Vec3(0, 0, 1), Vec3(0, 0, -1));
    Time::SetTimeScale(1);
    // Removes a node the running clip still has a curve for. The next frame must skip that curve
    // and go on with the rotation of the root.
    DestroyImmediate(partA);
    Frames(1);
    EXPECT_TRUE(scaled->IsPlaying());
    EXPECT_EQ(AnimationSystem::Get().Count(), 2u);
    // Destroying the object must also take its animation out of the system, so the count drops
    // without waiting for a frame.
    DestroyImmediate(a);
    EXPECT_EQ(AnimationSystem::Get().Count(), 1u);
    // Unscaled time is now 0.25 + 0.25 + 1 = 1.5 s, past the end at 1.
    Frames(4);
    EXPECT_FALSE(unscaled->IsPlaying());
}

TEST_F(AnimationTest, AnAnimationOverridesATweenOfTheSameProperty) {
    // The only key is at 0, so ClampForever is what keeps the clip writing its pose in later
    // frames.
    Clip("Anim/hold", R"({"assetType": "AnimationClip", "wrap": "ClampForever", "curves": [
        {"property": "localPosition", "keys": [[0, [3, 0, 0]]]}]})");
    SceneObject* o = SceneObject::Create("O");
    Tween::LocalMove(o->GetTransform(), Vec3(10, 0, 0), 1);
    auto* anim = o->AddComponent<Animation>();
    anim->clip = "Anim/hold";
    anim->Play();
    Frames(2);
    // The tween is still pulling x towards 10 at 0.5 s. Finding exactly 3 means the animation
    // writes after the tween in each frame.
    EXPECT_EQ(o->GetTransform()->LocalPosition().x, 3);
}

TEST_F(AnimationTest, PlayingAllocatesNothing) {
    // One curve of each kind, position, rotation, activation and colour, plus an event, so that
    // all these paths run inside the measured steps.
    Clip("Anim/busy", R"({"assetType": "AnimationClip", "wrap": "Loop", "curves": [
        {"path": "Arm/Hand", "property": "localPosition", "keys": [[0, [0, 0, 0]], [0.5, [1, 0, 0]], [1, [0, 0, 0]]]},
        {"path": "Arm", "property": "localRotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
        {"path": "Glow", "property": "active", "keys": [[0, true], [0.5, false]]},
        {"path": "Glow", "property": "color", "keys": [[0, [1, 1, 1]], [1, [0, 0, 0]]]}],
      "events": [{"time": 0.25, "function": "Tick"}]})");
    std::vector<Animation*> anims;
    for (int i = 0; i < 20; ++i) {
        SceneObject* rig = MakeRig();
        // Without a Tint the colour curve would find no property to drive and would drop out of
        // the measurement.
        rig->GetTransform()->Find("Glow")->GetSceneObject()->AddComponent<Tint>();
        rig->AddComponent<EventCounter>();
        auto* anim = rig->AddComponent<Animation>();
        anim->clip = "Anim/busy";
        anim->Play();
        anims.push_back(anim);
    }
    Frames(1);  // everything started
    AnimationSystem& system = AnimationSystem::Get();
    // AfterUpdate() is called by hand below, with no frame to set the step, so the clock is given
    // one directly.
    world.GetClock().deltaTime = 0.05f;
    // One step outside the measurement, so that a first-time allocation at the new step size is
    // not counted.
    system.AfterUpdate();
    const uint64_t before = testsupport::AllocationCount();
    for (int i = 0; i < 60; ++i) system.AfterUpdate();
    EXPECT_EQ(testsupport::AllocationCount() - before, 0u);
    // The total is 0.25 s from the first frame plus 61 steps of 0.05 s. The event falls at 0.25,
    // 1.25, 2.25 and 3.25 s.
    EXPECT_EQ(anims[0]->GetSceneObject()->GetComponent<EventCounter>()->count, 4);  // 3.3 s: four passes
}

}  // namespace
