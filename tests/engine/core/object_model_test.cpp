/*
 * Drives the scene-object runtime through a World and checks what its users can observe: when
 * destroyed objects go, in which order callbacks run, how fixed steps follow time, and what
 * cloning, prefab loading and dumps produce. A test builds objects, calls world.Frame to advance,
 * then compares object state or the journal that Recorder components append to. That journal is
 * shared by the recorders, so several tests clear it just before the part they compare. The number
 * tests at the end need no world and call the JSON conversion directly.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/engine/core/core_test_types.h"

using namespace eng;
using coretest::Recorder;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

class ObjectModel : public ::testing::Test {
protected:
    // The journal is reached through a static call and outlives a single test. Without this, tests
    // that compare it whole or expect it empty would see calls left by the previous one.
    void SetUp() override { Recorder::Journal().clear(); }
    World world;
};
}  // namespace

TEST_F(ObjectModel, RefGoesNullOnlyWhenTheObjectIsGone) {
    SceneObject* a = SceneObject::Create("a");
    auto* rec = a->AddComponent<Recorder>();
    Ref<SceneObject> refObj(a);
    Ref<Recorder> refComp(rec);
    // Destroy only marks the object, which is why the raw pointer `a` may still be used for
    // IsDestroying. After the Frame below it must not be touched, and only the Refs can be asked.
    world.Destroy(a);
    EXPECT_TRUE(refObj) << "still alive until the end of the frame";
    EXPECT_TRUE(a->IsDestroying());
    world.Frame(kFrame);
    EXPECT_FALSE(refObj);
    EXPECT_FALSE(refComp);
    EXPECT_EQ(refObj.Get(), nullptr);
}

TEST_F(ObjectModel, DestroyTiming) {
    SceneObject* parent = SceneObject::Create("p");
    SceneObject* c1 = SceneObject::Create("c1", parent->GetTransform());
    SceneObject* c2 = SceneObject::Create("c2", parent->GetTransform());
    SceneObject* c3 = SceneObject::Create("c3", parent->GetTransform());
    Ref<SceneObject> r1(c1), r2(c2), r3(c3);

    world.Destroy(c1);
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 3u) << "end-of-frame destroy keeps the child until then";
    world.DestroyImmediate(c2);
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 2u) << "immediate destroy leaves at once";
    EXPECT_FALSE(r2);
    world.Destroy(c3, 0.5f);
    world.Frame(kFrame);
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 1u);
    EXPECT_FALSE(r1);
    EXPECT_TRUE(r3);
    for (int i = 0; i < 28; ++i) world.Frame(kFrame);  // 29 frames: just under 0.5 s
    EXPECT_TRUE(r3) << "the delay counts from the call";
    // Thirty frames add up to 0.5 s only up to float rounding, so the check waits for one more:
    // 31/60 s is about 0.517 s, past the delay either way.
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_FALSE(r3);
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 0u);
}

TEST_F(ObjectModel, DestroyingAParentTakesChildrenAndCallsOnDestroy) {
    SceneObject* parent = SceneObject::Create("p");
    SceneObject* child = SceneObject::Create("c", parent->GetTransform());
    auto* rec = child->AddComponent<Recorder>();
    rec->label = "child";
    Ref<Recorder> ref(rec);
    // AddComponent on an active object has already run Awake and OnEnable. Clearing drops them, so
    // the list below holds only what happens from the Destroy on.
    Recorder::Journal().clear();
    world.Destroy(parent);
    world.Frame(kFrame);
    EXPECT_FALSE(ref);
    // A pending destroy does not skip the frame: the child still gets its Start and Update, then
    // OnDisable before OnDestroy.
    std::vector<std::string> expected = {"child:Start", "child:Update", "child:OnDisable", "child:OnDestroy"};
    EXPECT_EQ(Recorder::Journal(), expected);
}

TEST_F(ObjectModel, LifecycleOrderAndActivation) {
    SceneObject* inactive = SceneObject::Create("i");
    inactive->SetActive(false);
    auto* rec = inactive->AddComponent<Recorder>();
    world.Frame(kFrame);
    EXPECT_TRUE(Recorder::Journal().empty()) << "nothing runs on an inactive object, not even Awake";
    inactive->SetActive(true);
    world.Frame(kFrame);
    std::vector<std::string> expected = {"r:Awake", "r:OnEnable", "r:Start", "r:Update"};
    EXPECT_EQ(Recorder::Journal(), expected);
    // Disabling must log OnDisable and keep the next frame from adding an Update, so the counter
    // stays at the 1 from the previous frame.
    rec->SetEnabled(false);
    world.Frame(kFrame);
    EXPECT_EQ(Recorder::Journal().back(), "r:OnDisable");
    EXPECT_EQ(rec->updates, 1);
}

namespace {
/// In its first Update destroys `victim` at once and adds a recorder on a new object.
class Meddler : public Behaviour {
    ENG_TYPE(TestMeddler)
public:
    void Update() override {
        Recorder::Journal().push_back("m:Update");
        // The entry above is logged on each Update, the changes below happen once. Without the
        // flag each later frame would add another "late" object and spoil the expected lists.
        if (done) return;
        done = true;
        World::Current()->DestroyImmediate(victim.Get());
        SceneObject::Create("late")->AddComponent<Recorder>()->label = "late";
    }
    Ref<SceneObject> victim;
    bool done = false;
};
}  // namespace

TEST_F(ObjectModel, UpdatesRunInJoinOrderAcrossDestroysAndAdditions) {
    auto make = [](const char* label) {
        SceneObject* o = SceneObject::Create(label);
        o->GetTransform()->SetLocalScale(Vec3(2));  // a component without Update before each
        o->AddComponent<Recorder>()->label = label;
        return o;
    };
    make("a");
    // Join order is a, m, b, c: the meddler sits right before its victim, so b is destroyed in the
    // middle of the update loop, after its Start but before its turn to Update.
    auto* meddler = SceneObject::Create("m")->AddComponent<Meddler>();
    meddler->victim = make("b");
    make("c");
    Recorder::Journal().clear();
    world.Frame(kFrame);
    // b goes mid-loop (labels are set after AddComponent, so the newcomer's first
    // calls read "r"); the newcomer starts next frame.
    std::vector<std::string> first = {"a:Start",     "b:Start",     "c:Start", "a:Update",   "m:Update",
                                      "b:OnDisable", "b:OnDestroy", "r:Awake", "r:OnEnable", "c:Update"};
    EXPECT_EQ(Recorder::Journal(), first);
    Recorder::Journal().clear();
    world.Frame(kFrame);
    // Starts run ahead of the Updates, so late:Start comes first although "late" joined last; its
    // Update comes after c's, in join order.
    std::vector<std::string> second = {"late:Start", "a:Update", "m:Update", "c:Update", "late:Update"};
    EXPECT_EQ(Recorder::Journal(), second);
    make("d");
    Recorder::Journal().clear();
    world.Frame(kFrame);
    std::vector<std::string> third = {"d:Start", "a:Update", "m:Update", "c:Update", "late:Update", "d:Update"};
    EXPECT_EQ(Recorder::Journal(), third) << "order holds after the destroyed slot was squeezed out";
}

TEST_F(ObjectModel, FixedStepsFollowScaledTime) {
    SceneObject* o = SceneObject::Create("o");
    auto* rec = o->AddComponent<Recorder>();
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    EXPECT_NEAR(rec->fixedUpdates, 50, 1);  // 1 s / 0.02 s, minus the first frame before Start
    // With scale 0 the 30 frames below add half a second of real time and no scaled time, so no
    // fixed step is due while the unscaled delta still reports the full frame.
    Time::SetTimeScale(0);
    int before = rec->fixedUpdates;
    for (int i = 0; i < 30; ++i) world.Frame(kFrame);
    EXPECT_EQ(rec->fixedUpdates, before);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), kFrame, 1e-6);
    Time::SetTimeScale(1);
    world.Frame(0.5f);  // a stall is capped at 0.1 s: five steps, not twenty-five
    EXPECT_EQ(rec->fixedUpdates, before + 5);
}

TEST_F(ObjectModel, InstantiateRemapsReferencesInsideTheClone) {
    SceneObject* outside = SceneObject::Create("outside");
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* child = SceneObject::Create("Child", root->GetTransform());
    child->GetTransform()->SetLocalPosition({1, 2, 3});
    auto* a = root->AddComponent<Recorder>();
    auto* b = child->AddComponent<Recorder>();
    a->label = "a";
    a->speed = 7;
    a->target = child;
    a->partner = b;
    a->list = {Ref<SceneObject>(child), Ref<SceneObject>(outside)};

    // target, partner and list[0] refer to Child or its Recorder, so in the clone they must refer
    // to the copies. A plain copy of the fields would leave the clone pointing at the original's
    // child.
    SceneObject* clone = Instantiate(root);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Name(), "Root(Clone)");
    SceneObject* cloneChild = clone->GetTransform()->Find("Child")->GetSceneObject();
    EXPECT_EQ(cloneChild->Name(), "Child") << "only the root is renamed";
    EXPECT_EQ(cloneChild->GetTransform()->LocalPosition(), Vec3(1, 2, 3));
    auto* ca = clone->GetComponent<Recorder>();
    EXPECT_EQ(ca->label, "a");
    EXPECT_EQ(ca->speed, 7);
    EXPECT_EQ(ca->target.Get(), cloneChild);
    EXPECT_EQ(ca->partner.Get(), cloneChild->GetComponent<Recorder>());
    EXPECT_EQ(ca->list[0].Get(), cloneChild);
    EXPECT_EQ(ca->list[1].Get(), outside) << "references out of the subtree stay";
    EXPECT_TRUE(ca->HasAwoken()) << "Awake runs on the clone at once";
    EXPECT_EQ(ca->updates, 0) << "fields that are not reflected start fresh";
}

TEST_F(ObjectModel, PrefabFromJsonAndCloneOfTemplate) {
    Json prefab = Json::parse(R"({
        "name": "Thing", "tag": "Player", "layer": 9,
        "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": 2},
        "components": [{"type": "Recorder", "label": "t", "speed": 3, "target": {"path": "Model"}}],
        "children": [{"name": "Model", "active": false, "transform": {"position": [0, 0.5, 0]}}]
    })");
    std::string text = prefab.dump();
    world.GetResources().SetOverride("Prefabs/Thing", std::vector<uint8_t>(text.begin(), text.end()));
    SceneObject* tpl = world.GetResources().LoadPrefab("Prefabs/Thing");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->IsTemplate());
    EXPECT_TRUE(Recorder::Journal().empty()) << "templates get no lifecycle";
    EXPECT_EQ(tpl, world.GetResources().LoadPrefab("Prefabs/Thing")) << "cached";

    // The position passed here replaces the prefab's (0, 1, 0), so the object stands at (5, 0, 0)
    // and not at (5, 1, 0). The scale of 2 has no argument and comes through from the template.
    SceneObject* live = Instantiate(tpl, Vec3(5, 0, 0), QuatIdentity());
    EXPECT_EQ(live->Tag(), "Player");
    EXPECT_EQ(live->Layer(), 9);
    EXPECT_EQ(live->GetTransform()->Position(), Vec3(5, 0, 0));
    auto* rec = live->GetComponent<Recorder>();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->target.Get(), live->GetTransform()->Find("Model")->GetSceneObject());
    EXPECT_FALSE(rec->target->ActiveSelf());
    // The entries read "t" and not "r": a clone has its fields filled before Awake runs, unlike
    // AddComponent followed by an assignment. No frame has run, so there is no Start yet.
    std::vector<std::string> expected = {"t:Awake", "t:OnEnable"};
    EXPECT_EQ(Recorder::Journal(), expected);
    EXPECT_EQ(live->GetTransform()->LossyScale(), Vec3(2));
}

TEST_F(ObjectModel, MalformedPrefabIsReportedNotFatal) {
    // Well-formed JSON, but the component entry has no "type". The whole prefab is refused, not
    // just that entry.
    std::string bad = R"({"name": "X", "components": [{"speed": 1}]})";
    world.GetResources().SetOverride("Prefabs/Bad", std::vector<uint8_t>(bad.begin(), bad.end()));
    EXPECT_EQ(world.GetResources().LoadPrefab("Prefabs/Bad"), nullptr);
    std::string junk = "{not json";
    world.GetResources().SetOverride("Prefabs/Junk", std::vector<uint8_t>(junk.begin(), junk.end()));
    EXPECT_EQ(world.GetResources().LoadPrefab("Prefabs/Junk"), nullptr);
    EXPECT_EQ(world.GetResources().LoadPrefab("Prefabs/DoesNotExist"), nullptr);
}

TEST_F(ObjectModel, WorldPlacementThroughParents) {
    SceneObject* p = SceneObject::Create("p");
    p->GetTransform()->SetLocalPosition({10, 0, 0});
    p->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    p->GetTransform()->SetLocalScale({2, 2, 2});
    SceneObject* c = SceneObject::Create("c", p->GetTransform());
    c->GetTransform()->SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), a quarter turn about z
    // makes it (0, 2, 0), and the parent's offset gives (10, 2, 0).
    Vec3 w = c->GetTransform()->Position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // With `true` the world placement survives the detachment: the child takes over the parent's
    // scale of 2 and its 90 degree turn as its own.
    c->GetTransform()->SetParent(nullptr, true);
    EXPECT_NEAR(c->GetTransform()->Position().y, 2, 1e-5);
    EXPECT_NEAR(c->GetTransform()->LossyScale().x, 2, 1e-5);
    EXPECT_NEAR(c->GetTransform()->EulerAngles().z, 90, 1e-3);
}

TEST_F(ObjectModel, DumpListsComponentsAndFields) {
    SceneObject* o = SceneObject::Create("o");
    o->AddComponent<Recorder>()->speed = 4;
    Json dump = DumpWorld();
    ASSERT_EQ(dump["objects"].size(), 1u);
    const Json& comp = dump["objects"][0]["components"][0];
    EXPECT_EQ(comp["type"], "Recorder");
    EXPECT_EQ(comp["speed"], 4);
}

// A damaged asset must not wrap a huge number into a negative price.
TEST(ReflectedNumbers, OutOfRangeValuesAreClampedToTheField) {
    struct Case {
        const char* json;
        int asInt;
        float asFloat;
    };
    // For the int a fraction is cut towards zero and a value out of range stops at the nearest
    // limit. Cutting bits instead would turn 4294967296 (2^32) into 0 and 18446744073709551615
    // (2^64 - 1) into -1. For the float, 1e300 stops at the largest finite value instead of
    // infinity. A number written as text and a bool convert as well.
    const Case cases[] = {
        {"12", 12, 12.0f},
        {"3.7", 3, 3.7f},
        {"-3.7", -3, -3.7f},
        {"1e30", std::numeric_limits<int>::max(), 1e30f},
        {"-1e30", std::numeric_limits<int>::lowest(), -1e30f},
        {"1e300", std::numeric_limits<int>::max(), std::numeric_limits<float>::max()},
        {"4294967296", std::numeric_limits<int>::max(), 4294967296.0f},
        {"18446744073709551615", std::numeric_limits<int>::max(), 18446744073709551615.0f},
        {"-9223372036854775808", std::numeric_limits<int>::lowest(), -9223372036854775808.0f},
        {"\"1e30\"", std::numeric_limits<int>::max(), 1e30f},
        {"true", 1, 1.0f},
    };
    for (const Case& c : cases) {
        // No case expects -7, so a conversion that leaves the field untouched cannot pass.
        int i = -7;
        float f = -7;
        detail::FromJson(i, Json::parse(c.json), nullptr);
        detail::FromJson(f, Json::parse(c.json), nullptr);
        EXPECT_EQ(i, c.asInt) << c.json;
        EXPECT_FLOAT_EQ(f, c.asFloat) << c.json;
    }
    int untouched = 5;
    detail::FromJson(untouched, Json::parse("\"five\""), nullptr);
    EXPECT_EQ(untouched, 5) << "text that is no number keeps the value";
}
