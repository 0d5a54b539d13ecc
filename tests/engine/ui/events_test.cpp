// The event system: clicks, presses released elsewhere, canvas groups, sorting
// override, "pointer over UI", event-trigger order, drags on a scroll view,
// toggles, and 3D objects through the physics raycaster.

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/mask.h"
#include "engine/ui/physics_raycaster.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "tests/engine/ui/ui_test_support.h"

namespace uitest {
namespace {

/// Records the pointer events it gets.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
    ENG_TYPE(Recorder)
public:
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData& e) override { log.push_back(e.dragging ? "click(dragging)" : "click"); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData&) override { log.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    std::vector<std::string> log;
};

class Events : public UiFixture {
protected:
    Button* MakeButton(const std::string& name, SceneObject* parent, Vec2 position, int* clicks) {
        SceneObject* o = MakeImage(name, parent, Vec2(0.5f), position, Vec2(200, 100));
        auto* b = o->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(Events, ButtonClickNeedsDownAndUpOnTheButton) {
    SceneObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* button = MakeButton("Button", canvas, Vec2(0, 300), &clicks);
    Vec2 at = ScreenCenter(button->GetSceneObject());
    EXPECT_NEAR(at.x, 270, 0.01f);
    EXPECT_NEAR(at.y, 480 + 150, 0.01f);

    Tap(at);
    EXPECT_EQ(clicks, 1);
    // Down and up in one frame is a click too.
    Down(at);
    Up(at + Vec2(20, 0));
    Frame();
    EXPECT_EQ(clicks, 2);
    // Down on it and up elsewhere is no click.
    Down(at);
    Frame();
    Move(Vec2(270, 100));
    Up(Vec2(270, 100));
    Frame();
    EXPECT_EQ(clicks, 2);
    // Nor is down elsewhere and up on it.
    Down(Vec2(270, 100));
    Frame();
    Up(at);
    Frame();
    EXPECT_EQ(clicks, 2);
    // A non-interactable button still takes the press but does not click.
    button->SetInteractable(false);
    Tap(at);
    EXPECT_EQ(clicks, 2);
    button->SetInteractable(true);
    // Listener lists: remove one, and remove all.
    int second = 0;
    ListenerId id = button->onClick.AddListener([&] { ++second; });
    Tap(at);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(button->onClick.RemoveListener(id));
    Tap(at);
    EXPECT_EQ(second, 1);
    button->onClick.RemoveAllListeners();
    Tap(at);
    EXPECT_EQ(clicks, 4);
}

TEST_F(Events, TopmostElementTakesThePressAndGroupsDecide) {
    SceneObject* canvas = MakeCanvas();
    int below = 0, above = 0;
    Button* back = MakeButton("Back", canvas, Vec2(0), &below);
    SceneObject* panel = MakeStretched("Panel", canvas);
    auto* group = panel->AddComponent<CanvasGroup>();
    Button* front = MakeButton("Front", panel, Vec2(0), &above);
    Vec2 at = ScreenCenter(back->GetSceneObject());

    Tap(at);
    EXPECT_EQ(above, 1) << "the later sibling draws on top and is hit first";
    EXPECT_EQ(below, 0);
    // Not interactable: the front button still blocks but does not react.
    group->interactable = false;
    Tap(at);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    EXPECT_FALSE(front->IsInteractable());
    // Not blocking raycasts: the press goes through to the button behind.
    group->blocksRaycasts = false;
    Tap(at);
    EXPECT_EQ(below, 1);
    // An inactive element is not hit at all.
    group->blocksRaycasts = true;
    group->interactable = true;
    front->GetSceneObject()->SetActive(false);
    Tap(at);
    EXPECT_EQ(below, 2);
}

TEST_F(Events, OverrideSortingCanvasIsHitBeforeLaterSiblings) {
    SceneObject* canvas = MakeCanvas();
    int popup = 0, hud = 0;
    // The popup comes first in the hierarchy but sorts above everything.
    SceneObject* layer = MakeStretched("PopupLayer", canvas);
    auto* nested = layer->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    Button* p = MakeButton("Popup", layer, Vec2(0), &popup);
    MakeButton("Hud", canvas, Vec2(0), &hud);
    Tap(ScreenCenter(p->GetSceneObject()));
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(hud, 0);
    nested->overrideSorting = false;
    Tap(ScreenCenter(p->GetSceneObject()));
    EXPECT_EQ(hud, 1);
}

TEST_F(Events, PointerOverUiFollowsTheElementsUnderIt) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* box = MakeImage("Box", canvas, Vec2(0.5f), Vec2(0), Vec2(200, 200));
    EventSystem& es = EventSystem::Current();
    Move(Vec2(270, 480));
    Frame();
    EXPECT_TRUE(es.IsPointerOverUi());
    EXPECT_TRUE(es.IsPointerOverGameObject());
    Move(Vec2(10, 10));
    Frame();
    EXPECT_FALSE(es.IsPointerOverUi());
    // Not a raycast target: nothing is under the pointer.
    box->GetComponent<Image>()->raycastTarget = false;
    Move(Vec2(270, 480));
    Frame();
    EXPECT_FALSE(es.IsPointerOverUi());
    // The state updates without pointer events when the UI changes under it.
    box->GetComponent<Image>()->raycastTarget = true;
    Frame();
    EXPECT_TRUE(es.IsPointerOverUi());
    box->SetActive(false);
    Frame();
    EXPECT_FALSE(es.IsPointerOverGameObject());
}

TEST_F(Events, EventTriggerEntriesRunBeforeOtherHandlers) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* box = MakeImage("Box", canvas, Vec2(0.5f), Vec2(0), Vec2(200, 200));
    auto* recorder = box->AddComponent<Recorder>();
    auto* trigger = box->AddComponent<EventTrigger>();
    trigger->AddEntry(EventTriggerType::PointerDown, [&](PointerEventData&) { recorder->log.push_back("entry"); });
    Tap(ScreenCenter(box));
    ASSERT_GE(recorder->log.size(), 2u);
    EXPECT_EQ(recorder->log[0], "entry");
    EXPECT_EQ(recorder->log[1], "down");
}

TEST_F(Events, DragOnOneElementSendsTheDragSequenceAndKeepsItsClick) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* box = MakeImage("Box", canvas, Vec2(0.5f), Vec2(0), Vec2(400, 400));
    auto* r = box->AddComponent<Recorder>();
    Vec2 at = ScreenCenter(box);
    Down(at);
    Frame();
    Move(at + Vec2(0, 4));  // under the 10-pixel threshold
    Frame();
    EXPECT_EQ(r->log, (std::vector<std::string>{"down"}));
    Move(at + Vec2(0, 30));
    Frame();
    EXPECT_TRUE(EventSystem::Current().IsDragging());
    Up(at + Vec2(0, 30));
    Frame();
    // The click comes while the drag is still in progress, then the drag ends.
    EXPECT_EQ(r->log, (std::vector<std::string>{"down", "begin", "drag", "up", "click(dragging)", "end"}));
    EXPECT_FALSE(EventSystem::Current().IsDragging());
}

TEST_F(Events, ScrollViewMovesItsContentOnlyPastTheDragThreshold) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* view = MakeImage("ScrollView", canvas, Vec2(0.5f), Vec2(0), Vec2(600, 800));
    SceneObject* viewport = MakeStretched("Viewport", view);
    viewport->AddComponent<RectMask2D>();
    SceneObject* content = MakeRect("Content", viewport, Vec2(0.5f, 1), Vec2(0), Vec2(600, 2000));
    Rect(content)->SetPivot(Vec2(0.5f, 1));
    int clicks = 0;
    // A button inside the list: dragging from it scrolls, and then it does not click.
    SceneObject* entry = MakeImage("Entry", content, Vec2(0.5f, 1), Vec2(0, -100), Vec2(500, 150));
    entry->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content.Reset(Rect(content));
    scroll->viewport.Reset(Rect(viewport));
    scroll->horizontal = false;
    scroll->inertia = false;
    scroll->movementType = MovementType::Clamped;
    Frame();

    Vec2 at = ScreenCenter(entry);
    Down(at);
    Frame();
    Move(at + Vec2(0, 8));
    Frame();
    Move(at + Vec2(0, 30));
    Frame();
    EXPECT_EQ(Rect(content)->AnchoredPosition().y, 0) << "the drag counts from where it began";
    Move(at + Vec2(0, 80));
    Frame();
    // 50 pixels at 0.5 pixels per canvas unit.
    EXPECT_NEAR(Rect(content)->AnchoredPosition().y, 100, 0.01f);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1);
    Up(at + Vec2(0, 80));
    Frame();
    EXPECT_EQ(clicks, 0) << "the scroll view took the drag from the button";
    // Clamped: a long drag stops at the end of the content.
    Down(at);
    Move(at + Vec2(0, 30));
    Move(at + Vec2(0, 3000));
    Up(at + Vec2(0, 3000));
    Frame();
    EXPECT_NEAR(Rect(content)->AnchoredPosition().y, 1200, 0.01f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(Rect(content)->AnchoredPosition().y, 0, 0.01f);
    // The viewport's mask clips hits: the entry scrolled out of view is not hit.
    Rect(content)->SetAnchoredPosition(Vec2(0, 400));
    Frame();
    Tap(ScreenCenter(entry));
    EXPECT_EQ(clicks, 0);
    Rect(content)->SetAnchoredPosition(Vec2(0, 0));
    Frame();
    Tap(ScreenCenter(entry));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Events, ElasticScrollPullsBackAndInertiaGlides) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* view = MakeImage("ScrollView", canvas, Vec2(0.5f), Vec2(0), Vec2(600, 800));
    SceneObject* content = MakeRect("Content", view, Vec2(0.5f, 1), Vec2(0), Vec2(600, 2000));
    Rect(content)->SetPivot(Vec2(0.5f, 1));
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content.Reset(Rect(content));
    scroll->horizontal = false;
    std::vector<Vec2> values;
    scroll->onValueChanged.AddListener([&](Vec2 v) { values.push_back(v); });
    Frame();
    Vec2 at = ScreenCenter(view);
    auto y = [&] { return Rect(content)->AnchoredPosition().y; };

    // Pulled 200 units past the top, the content follows only part of the way.
    Down(at);
    Move(at - Vec2(0, 20));
    Frame();
    Move(at - Vec2(0, 120));
    Frame();
    EXPECT_LT(y(), -50);
    EXPECT_GT(y(), -150);
    Up(at - Vec2(0, 120));
    Frame(60);
    EXPECT_NEAR(y(), 0, 1.0f) << "springs back after the release";
    EXPECT_FALSE(values.empty());

    // A quick drag up glides on after the release and comes to rest.
    float start = y();
    Down(at);
    Move(at + Vec2(0, 20));
    Frame();
    for (int i = 1; i <= 5; ++i) {
        Move(at + Vec2(0, 20 + 10.0f * i));
        Frame();
    }
    float released = y();
    EXPECT_NEAR(released - start, 100, 0.01f) << "50 pixels from where the drag began";
    Up(at + Vec2(0, 70));
    Frame(10);
    EXPECT_GT(y(), released + 50);
    Frame(300);
    float rest = y();
    Frame(10);
    EXPECT_EQ(y(), rest);
    EXPECT_LT(rest, 1200);
}

TEST_F(Events, ToggleFlipsOnClickAndGroupsKeepOne) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* a = MakeImage("A", canvas, Vec2(0.5f), Vec2(-200, 0), Vec2(100, 100));
    SceneObject* check = MakeImage("Check", a, Vec2(0.5f), Vec2(0), Vec2(50, 50));
    auto* ta = a->AddComponent<Toggle>();
    ta->graphic.Reset(check->GetComponent<Image>());
    std::vector<bool> values;
    ta->onValueChanged.AddListener([&](bool v) { values.push_back(v); });
    Tap(ScreenCenter(a));
    EXPECT_FALSE(ta->IsOn());
    EXPECT_EQ(check->GetComponent<Image>()->VisibleAlpha(), 0);
    Tap(ScreenCenter(a));
    EXPECT_TRUE(ta->IsOn());
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    ta->SetIsOnWithoutNotify(false);
    EXPECT_EQ(values.size(), 2u);

    SceneObject* groupObject = MakeRect("Group", canvas, Vec2(0.5f), Vec2(0), Vec2(10, 10));
    auto* group = groupObject->AddComponent<ToggleGroup>();
    SceneObject* b = MakeImage("B", canvas, Vec2(0.5f), Vec2(200, 0), Vec2(100, 100));
    auto* tb = b->AddComponent<Toggle>();
    tb->SetIsOnWithoutNotify(false);
    ta->SetGroup(group);
    tb->SetGroup(group);
    Frame();
    EXPECT_TRUE(group->AnyTogglesOn()) << "a group that may not switch off turns one on";
    Toggle* first = group->ActiveToggle();
    Toggle* other = first == ta ? tb : ta;
    Tap(ScreenCenter(other->GetSceneObject()));
    EXPECT_TRUE(other->IsOn());
    EXPECT_FALSE(first->IsOn());
    Tap(ScreenCenter(other->GetSceneObject()));
    EXPECT_TRUE(other->IsOn()) << "clicking the one that is on keeps it on";
    group->allowSwitchOff = true;
    Tap(ScreenCenter(other->GetSceneObject()));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Events, ThreeDObjectsGetPointerEventsThroughThePhysicsRaycaster) {
    SceneObject* camObject = SceneObject::Create("Camera");
    camObject->GetTransform()->SetPosition(Vec3(0, 0, -10));
    camObject->AddComponent<Camera>();
    camObject->AddComponent<PhysicsRaycaster>();
    // A level object whose collider sits on a child part.
    SceneObject* obj = SceneObject::Create("Block");
    auto* r = obj->AddComponent<Recorder>();
    SceneObject* part = SceneObject::Create("Part", obj->GetTransform());
    part->AddComponent<BoxCollider>();
    Frame();

    Vec2 center(270, 480);
    Tap(center);
    EXPECT_EQ(r->log, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject());
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUi());
    // Missing the object: nothing.
    r->log.clear();
    Tap(Vec2(20, 20));
    EXPECT_TRUE(r->log.empty());
    // A UI element in front takes the press instead.
    SceneObject* canvas = MakeCanvas();
    MakeStretched("TouchArea", canvas)->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    Tap(center);
    EXPECT_TRUE(r->log.empty());
    EXPECT_TRUE(EventSystem::Current().IsPointerOverUi());
}

}  // namespace
}  // namespace uitest
