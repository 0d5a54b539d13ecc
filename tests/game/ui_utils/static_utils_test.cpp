// Deferred actions, localised texts and the scene-tree helpers of StaticUtils, and
// the typed lookup and weighted pick of Utils.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/selectable.h"
#include "game/ui/static_utils.h"
#include "game/ui/utils.h"
#include "tests/game/support/game_fixture.h"
#include "tests/support/log_capture.h"

namespace game {
namespace {

// Exercises deferred actions, texts and tree helpers against a world that moves on when a test
// calls world->Frame. The fixture classes build on GameFixture, which hands them that world and
// the captured logs. StepRecorder serves both as the owner of delayed actions and as a component
// to search for. The delay tests turn seconds into frame counts through kFrame, so half a second
// is 30 frames. The plain TEST cases call functions on values alone and set up no world.
constexpr float kFrame = 1.0f / 60;

/// Records its per-frame steps, and can start an end-of-frame action from Update.
class StepRecorder : public eng::Behaviour {
public:
    // The flag is cleared before the action is queued, so setting it once starts one action and
    // later frames record just their own steps.
    void Update() override {
        trace.push_back("update");
        if (startEndOfFrame) {
            startEndOfFrame = false;
            StaticUtils::DelayEndOfFrame(this, [this] { trace.push_back("end"); });
        }
    }
    void LateUpdate() override { trace.push_back("late"); }
    std::vector<std::string> trace;
    bool startEndOfFrame = false;
};

class DelayToDoTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        owner = eng::SceneObject::Create("Owner")->AddComponent<StepRecorder>();
    }
    /// Runs frames until `fired` or `maxFrames`; returns the frames run.
    int RunUntil(const bool& fired, int maxFrames) {
        // `fired` is a reference, so the loop sees the change a callback makes inside Frame. A
        // flag that is already set gives 0 frames, and the cap ends the loop for an action that
        // stays silent. A return of maxFrames does not tell whether it fired, so the tests check
        // the flag too.
        int n = 0;
        while (!fired && n < maxFrames) {
            world->Frame(kFrame);
            ++n;
        }
        return n;
    }
    StepRecorder* owner = nullptr;
};

TEST_F(DelayToDoTest, ScaledTimeStandsStillAtTimeScaleZero) {
    bool fired = false;
    eng::Time::SetTimeScale(0);
    StaticUtils::DelayToDo(owner, 0.5f, [&] { fired = true; });
    RunUntil(fired, 300);
    EXPECT_FALSE(fired);
    eng::Time::SetTimeScale(1);
    int frames = RunUntil(fired, 300);
    EXPECT_TRUE(fired);
    EXPECT_NEAR(frames, 30, 1);
}

// On the scaled clock a zero delay does not run inside the call: the flag is still false on return
// and is set after one frame.
TEST_F(DelayToDoTest, ScaledZeroDelayWaitsForALaterFrame) {
    bool fired = false;
    StaticUtils::DelayToDo(owner, 0, [&] { fired = true; });
    EXPECT_FALSE(fired);
    world->Frame(kFrame);
    EXPECT_TRUE(fired);
}

TEST_F(DelayToDoTest, UnscaledTimeIgnoresTheTimeScale) {
    bool fired = false;
    eng::Time::SetTimeScale(0);
    StaticUtils::DelayToDo(
        owner, 0.5f, [&] { fired = true; }, true);
    int frames = RunUntil(fired, 300);
    EXPECT_TRUE(fired);
    EXPECT_NEAR(frames, 30, 1);

    // On the unscaled clock a zero or negative delay runs the action before DelayToDo returns, so
    // whatever the action uses must be ready before the call.
    for (float delay : {0.0f, -1.0f}) {
        bool now = false;
        StaticUtils::DelayToDo(
            owner, delay, [&] { now = true; }, true);
        EXPECT_TRUE(now) << delay;  // inside the call
    }
}

// Three endings on two clocks make six cases. The delay of 0.1 s is 6 frames and one has run when
// the ending comes, so the action is still pending; the 30 frames after it are far more than it
// would have needed.
TEST_F(DelayToDoTest, TheOwnerEndsTheRoutine) {
    struct Case {
        const char* name;
        std::function<void(StepRecorder*, eng::RoutineHandle)> end;
    };
    const Case cases[] = {
        {"destroyed", [](StepRecorder* o, eng::RoutineHandle) { eng::Destroy(o->GetSceneObject()); }},
        {"deactivated", [](StepRecorder* o, eng::RoutineHandle) { o->GetSceneObject()->SetActive(false); }},
        {"cancelled", [](StepRecorder*, eng::RoutineHandle h) { EXPECT_TRUE(StaticUtils::StopDelay(h)); }},
    };
    for (const Case& c : cases) {
        for (bool unscaled : {false, true}) {
            auto* o = eng::SceneObject::Create(c.name)->AddComponent<StepRecorder>();
            // The raw pointer dangles once the object is destroyed, so the later check goes
            // through this reference, which turns false with its object.
            eng::Ref<StepRecorder> alive(o);
            bool fired = false;
            eng::RoutineHandle h = StaticUtils::DelayToDo(
                o, 0.1f, [&] { fired = true; }, unscaled);
            world->Frame(kFrame);
            c.end(o, h);
            RunUntil(fired, 30);
            if (alive) alive->GetSceneObject()->SetActive(true);  // coming back does not revive it
            RunUntil(fired, 30);
            EXPECT_FALSE(fired) << c.name << (unscaled ? " unscaled" : " scaled");
            // StopDelay gives true for a pending delay, as the cancelled case checks, and false
            // for one that has ended, however it ended.
            EXPECT_FALSE(StaticUtils::StopDelay(h));
        }
    }
}

TEST_F(DelayToDoTest, EndOfFrameRunsAfterTheFramesUpdates) {
    owner->startEndOfFrame = true;
    world->Frame(kFrame);
    EXPECT_EQ(owner->trace, (std::vector<std::string>{"update", "late", "end"}));
}

// ---- localisation ----

struct FakeLabel {
    // FakeLabel has no base class, so SetString must take the label as a template argument: a type
    // with a fitting Text and SetText is enough.
    std::string text;
    const std::string& Text() const { return text; }
    void SetText(std::string t) { text = std::move(t); }
};

class LanguageTest : public testing::GameFixture {};

TEST_F(LanguageTest, FormatsTheRowsTextWithTheArguments) {
    // The row found under the key is the format: "@level" holds "LEVEL {0}", so 7 gives "LEVEL 7",
    // and without arguments the placeholder stays in the result.
    EXPECT_EQ(StaticUtils::Language("@level", 7), "LEVEL 7");
    EXPECT_EQ(StaticUtils::Language("@level"), "LEVEL {0}");
    EXPECT_EQ(StaticUtils::Language("Lv", 3), "3级");
    // Arguments take their text form: a character is itself, not its code.
    EXPECT_EQ(StaticUtils::Language("@level", 'A'), "LEVEL A");
    EXPECT_EQ(StaticUtils::Language("@level", 1.5f), "LEVEL 1.5");
    EXPECT_EQ(StaticUtils::Language("@level", true), "LEVEL True");
    EXPECT_EQ(StaticUtils::Language("@NotReady"), "Ads are not ready yet. Please try again in a few seconds.");
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(LanguageTest, AMissingKeyGivesNothingAndIsLogged) {
    EXPECT_EQ(StaticUtils::Language("@nokey", 1), "");
    // Asserted rather than expected, because the next lines index the first entry and must not run
    // on an empty list.
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.lines[0].level, eng::LogLevel::Error);
    EXPECT_EQ(logs.lines[0].text, "语言配置表不包含key:@nokey");
}

TEST_F(LanguageTest, SetStringFillsTheLabel) {
    FakeLabel label{"old"};
    EXPECT_EQ(StaticUtils::SetString(label, "@level", 12), "LEVEL 12");
    EXPECT_EQ(label.text, "LEVEL 12");
    EXPECT_TRUE(logs.lines.empty());

    // Without a row the label's own text is the format.
    label.text = "Score {0}";
    EXPECT_EQ(StaticUtils::SetString(label, "@missing", 5), "Score 5");
    EXPECT_EQ(label.text, "Score 5");
    // The first call has used up {0}, so the label's text is now a format without a placeholder
    // and comes out unchanged. Both calls log the missing key, hence the count of 2.
    StaticUtils::SetString(label, "@missing");
    EXPECT_EQ(label.text, "Score 5");
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "语言配置表不包含key:@missing"), 2);
}

// ---- text and tree helpers ----

TEST(StaticUtilsText, IsNullOrEntry) {
    // Null has to be recognised before a std::string is made from it, since building one from a
    // null pointer is undefined.
    EXPECT_TRUE(StaticUtils::IsNullOrEntry(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(StaticUtils::IsNullOrEntry(""));
    EXPECT_TRUE(StaticUtils::IsNullOrEntry(std::string()));
    EXPECT_FALSE(StaticUtils::IsNullOrEntry(" "));
}

TEST(StaticUtilsText, ToVector3) {
    struct Case {
        // Two parts leave z at 0, a single part or empty text gives the zero vector, and a fourth
        // part is ignored. The expected numbers are exact in a float, so plain equality works.
        const char* text;
        eng::Vec3 v;
    };
    const Case cases[] = {
        {"1.5,2", {1.5f, 2, 0}}, {"3", {0, 0, 0}},       {"", {0, 0, 0}},
        {"1,2,3", {1, 2, 3}},    {"1,2,3,4", {1, 2, 3}}, {" -1.5 , 2e1 ,+0.25", {-1.5f, 20, 0.25f}},
    };
    for (const Case& c : cases) EXPECT_EQ(StaticUtils::ToVector3(c.text), c.v) << c.text;
    // A broken number throws instead of turning into 0, even "1.2.3", whose start would parse as
    // 1.2.
    for (const char* bad : {"a,2", "1,,2", "1,2,x", "1.2.3,4"}) {
        EXPECT_THROW(StaticUtils::ToVector3(bad), std::invalid_argument) << bad;
    }
}

class TreeTest : public testing::GameFixture {
protected:
    // root ─ a ─ a1
    //      │   └ a2
    //      └ b
    void SetUp() override {
        GameFixture::SetUp();
        root = eng::SceneObject::Create("root");
        a = eng::SceneObject::Create("a", root->GetTransform());
        a1 = eng::SceneObject::Create("a1", a->GetTransform());
        a2 = eng::SceneObject::Create("a2", a->GetTransform());
        b = eng::SceneObject::Create("b", root->GetTransform());
    }
    // The order is root, a, a1, a2, b; the expected lists below rely on it.
    std::vector<int> Layers() const { return {root->Layer(), a->Layer(), a1->Layer(), a2->Layer(), b->Layer()}; }
    eng::SceneObject *root, *a, *a1, *a2, *b;
};

TEST_F(TreeTest, LayersOfASubtree) {
    StaticUtils::SetLayerIncludeChild(root, 9);
    EXPECT_EQ(Layers(), (std::vector<int>{9, 9, 9, 9, 9}));
    // SetChildLayer reaches grandchildren but leaves the given node alone, so root keeps 9, while
    // SetLayerIncludeChild changes the node as well.
    StaticUtils::SetChildLayer(root->GetTransform(), 11);
    EXPECT_EQ(Layers(), (std::vector<int>{9, 11, 11, 11, 11}));
    StaticUtils::SetLayerIncludeChild(a, 0);
    EXPECT_EQ(Layers(), (std::vector<int>{9, 0, 0, 0, 11}));
}

TEST_F(TreeTest, ClearChildDestroysEveryChildAtTheEndOfTheFrame) {
    eng::Ref<eng::SceneObject> refs[] = {a, a1, b};
    StaticUtils::ClearChild(root->GetTransform());
    // The children still count until the frame ends, so code that runs right after ClearChild sees
    // the old ones. The references include a1, a grandchild, to show that whole subtrees go.
    EXPECT_EQ(root->GetTransform()->ChildCount(), 2u);
    world->Frame(kFrame);
    EXPECT_EQ(root->GetTransform()->ChildCount(), 0u);
    for (auto& r : refs) EXPECT_FALSE(r);
}

TEST_F(TreeTest, FindTakesAComponentAtAPath) {
    auto* recorder = a2->AddComponent<StepRecorder>();
    EXPECT_EQ(Utils::Find<StepRecorder>(root->GetTransform(), "a/a2"), recorder);
    EXPECT_EQ(Utils::Find<StepRecorder>(root->GetTransform(), "a/a1"), nullptr);  // no such component
    EXPECT_EQ(Utils::Find<StepRecorder>(root->GetTransform(), "a/zz"), nullptr);  // no such node
    EXPECT_EQ(Utils::Find<eng::Transform>(root->GetTransform(), "b"), b->GetTransform());
    EXPECT_EQ(Utils::Find<eng::Transform>(nullptr, "b"), nullptr);
    EXPECT_EQ(Utils::FindNode(a->GetTransform(), "a1"), a1->GetTransform());
}

// A missing part is a broken template: said once per template and path, however
// often the view is opened, and not at all for a part the caller may go without.
TEST_F(TreeTest, AMissingPartIsLoggedOncePerTemplateAndPath) {
    testsupport::LogCapture log;
    // Three rounds make 9 failing lookups of required parts, yet 3 lines are expected. "Close" is
    // missing under both a and b and counts once for each, so the parent belongs to what is
    // remembered.
    for (int open = 0; open < 3; ++open) {
        EXPECT_EQ(Utils::FindNode(a->GetTransform(), "Close"), nullptr);
        EXPECT_EQ(Utils::Find<eng::Transform>(b->GetTransform(), "Close"), nullptr);
        EXPECT_EQ(Utils::Find<eng::Button>(root->GetTransform(), "a/a1"), nullptr);
        EXPECT_EQ(Utils::FindNode(a->GetTransform(), "Help", Utils::Part::Optional), nullptr);
        EXPECT_EQ(Utils::FindNode(nullptr, "Close"), nullptr);
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "root/a: the template has no \"Close\""), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "root/b: the template has no \"Close\""), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "root: \"a/a1\" has no Button"), 1);
    EXPECT_EQ(log.lines.size(), 3u) << "the optional part and the null parent stay silent";
}

// ---- weighted pick ----

TEST(UtilsRandom, PickIntervals) {
    const std::vector<int> w = {0, 3, 1};
    struct Case {
        int64_t r;
        int index;
    };
    // One unit of weight covers 1000 values of r: weight 3 takes 0 to 2999 and weight 1 takes 3000
    // to 3999. Weight 0 covers nothing, so r = 0 lands on index 1. Values outside 0 to 3999 fall
    // back to index 0.
    for (Case c : {Case{0, 1}, {2999, 1}, {3000, 2}, {3999, 2}, {4000, 0}, {-1, 0}}) {
        EXPECT_EQ(Utils::PickIndex(w, c.r), c.index) << c.r;
    }
    // With nothing to pick the result is 0 as well, which is no valid index into an empty list, so
    // a caller has to check for that case itself.
    EXPECT_EQ(Utils::PickIndex(std::vector<int>{}, 0), 0);
    EXPECT_EQ(Utils::PickIndex(std::vector<int>{0, 0}, 0), 0);
}

TEST(UtilsRandom, RandomIndexFollowsTheWeights) {
    const std::vector<int> w = {0, 3, 1};
    int counts[3] = {};
    for (int i = 0; i < 4000; ++i) ++counts[Utils::RandomIndex(w)];
    EXPECT_EQ(counts[0], 0);
    // The expected share is 3 / (0 + 3 + 1) = 0.75. Over 4000 draws the standard deviation is
    // about 0.007, so a margin of 0.04 hardly ever fails by chance.
    EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.04);
    EXPECT_EQ(Utils::RandomIndex(std::vector<int>{}), 0);
    EXPECT_EQ(Utils::RandomIndex(std::vector<int>{0, 0}), 0);
}

}  // namespace
}  // namespace game
