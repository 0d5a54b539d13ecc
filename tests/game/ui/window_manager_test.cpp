// The window manager: the UI root, opening views with their "@" labels,
// GetOpenWindow / FindWindow / CloseOpenedWindow, closing and delay-closing,
// the tall-screen adjustment, the "fang" element and the fade transition.

#include <algorithm>
#include <any>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/notch_fit.h"
#include "game/ui/static_utils.h"
#include "game/ui/touch_relay.h"
#include "game/ui/ui_pointer_event.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::testing {
namespace {

using WindowManager = UiFixture;

// Tells whether the manager's list holds exactly this view. Being listed and being alive are
// different things: a closed view stays listed until the frame ends, while a delay-closed one
// leaves the list at once and lives on.
bool Listed(UIManager* m, BaseView* v) {
    return std::any_of(m->viewList.begin(), m->viewList.end(),
                       [v](const eng::Ref<BaseView>& r) { return r.Get() == v; });
}

// The path is relative to the view and may lead through inactive nodes, as "Hidden/@finish" does.
// It must name an existing Text, since the result is dereferenced straight away.
const std::string& LabelText(BaseView* view, const char* path) {
    return Utils::Find<eng::Text>(view->GetTransform(), path)->GetText();
}

TEST_F(WindowManager, UiRootComesFromItsTemplateOnFirstDemandOnly) {
    // This has to come before the first plain GetInst(), which creates the root. Later the same
    // call with true returns the existing root, so code running during teardown can ask for the
    // manager without bringing it back.
    EXPECT_EQ(UIManager::GetInst(true), nullptr) << "the destruction form never creates the root";
    EXPECT_FALSE(UIManager::Inst);

    UIManager* m = UIManager::GetInst();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(UIManager::Inst.Get(), m);
    EXPECT_EQ(UIManager::GetInst(), m);
    EXPECT_EQ(UIManager::GetInst(true), m);
    EXPECT_TRUE(m->GetSceneObject()->IsDontDestroyOnLoad());
    ASSERT_TRUE(m->windowRoot);
    EXPECT_EQ(m->windowRoot->Name(), "WindowRoot");
    EXPECT_EQ(m->windowRoot->Parent()->Name(), "#UpLayer");
    ASSERT_TRUE(m->m_UICamera);
    EXPECT_EQ(m->m_UICamera->Name(), "UICamera");
    ASSERT_TRUE(m->transitionImage);
    EXPECT_FALSE(m->transitionImage->GetSceneObject()->ActiveSelf()) << "the cover is hidden at rest";
    ASSERT_TRUE(m->TouchEvent);
    EXPECT_EQ(TouchRelay::Get(), m->TouchEvent->GetSceneObject()) << "the stage switches this relay";
    EXPECT_TRUE(m->viewList.empty());
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "UIManager"), 0);
}

TEST_F(WindowManager, MissingRootTemplateGivesAWorkingEmptyRoot) {
    // A nullopt override makes the template count as missing, and it has to be in place before the
    // first GetInst() because the root is built there.
    eng::Resources::Get().SetOverride(UIManager::kRootTemplatePath, std::nullopt);
    UIManager* m = UIManager::GetInst();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, UIManager::kRootTemplatePath), 1);
    // With no template there is no separate window node, so the manager's own transform serves as
    // the window root and views can still be opened under it.
    EXPECT_EQ(m->windowRoot.Get(), m->GetTransform());
    UiTestPanel* view = m->OpenWindow<UiTestPanel>();
    ASSERT_NE(view, nullptr);
    m->ShowBlack(nullptr);
    EXPECT_EQ(eng::Time::TimeScale(), 1) << "no cover, no pause";
}

// When OpenWindow returns, Awake and Init have both run, in that order, and the arguments have
// arrived. Start follows with the next frame, so a caller can still set up the view between
// opening it and its Start.
TEST_F(WindowManager, OpeningClonesTheTemplateLocalisesLabelsAndRunsInitBeforeTheFirstFrame) {
    UIManager* m = Manager();
    UiTestPanel* view = m->OpenWindow<UiTestPanel>({std::any(7), std::any(std::string("seven"))});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTransform()->Parent(), m->windowRoot.Get());
    EXPECT_TRUE(Listed(m, view));
    EXPECT_EQ(view->steps, (std::vector<std::string>{"awake", "init"}));
    ASSERT_EQ(view->received.size(), 2u);
    EXPECT_EQ(std::any_cast<int>(view->received[0]), 7);
    EXPECT_EQ(std::any_cast<std::string>(view->received[1]), "seven");
    Frames(1);
    EXPECT_EQ(view->steps.back(), "start");

    // "@" names are keys: active and inactive labels take the table text...
    EXPECT_EQ(LabelText(view, "@level"), "LEVEL {0}");
    EXPECT_EQ(LabelText(view, "Hidden/@finish"), "FINISH");
    // ...a key without a row keeps the authored text and is logged...
    EXPECT_EQ(LabelText(view, "@NoSuchKey"), "as authored");
    // The key is the whole node name including its "@", as the logged message shows, and a missing
    // row is reported once for the label.
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, std::string(StaticUtils::kMissingKeyMessage) + "@NoSuchKey"), 1);
    // ...and a label's own text is not a key.
    EXPECT_EQ(LabelText(view, "plain"), "@level");
}

// The two failures happen at different points. A missing template stops the opening before
// anything is built, whereas a template without the requested view class is noticed only on the
// finished clone, which then has to be removed again.
TEST_F(WindowManager, BrokenTemplatesOpenNothingAndSayWhy) {
    UIManager* m = Manager();
    eng::Resources::Get().SetOverride("UI/Prefab/UiTestPanelChild", std::nullopt);
    EXPECT_EQ(m->OpenWindow<UiTestPanelChild>(), nullptr);
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "UI/Prefab/UiTestPanelChild is missing"), 1);
    Serve("UiTestPanel", R"({"name": "NoView", "rect": {}})");
    EXPECT_EQ(m->OpenWindow<UiTestPanel>(), nullptr);
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "has no UiTestPanel"), 1);
    // The rejected clone is destroyed with a delay, so the child count is meaningful only after a
    // frame.
    Frames(1);
    EXPECT_TRUE(m->viewList.empty());
    EXPECT_EQ(m->windowRoot->ChildCount(), 0u) << "the half-built clone is gone";
}

TEST_F(WindowManager, TwoViewsOfOneClassGetOpenWindowTheEarlierFindWindowTheLater) {
    UIManager* m = Manager();
    // GetOpenWindow goes through the list in opening order and stops at the first match, while
    // FindWindow prefers the view that stands last under the window root. With two views of one
    // class they therefore give different answers.
    UiTestPanel* first = m->OpenWindow<UiTestPanel>();
    UiTestPanel* second = m->OpenWindow<UiTestPanel>();
    ASSERT_NE(first, second);
    EXPECT_EQ(m->GetOpenWindow<UiTestPanel>(), first);
    EXPECT_EQ(m->FindWindow<UiTestPanel>(), second);

    // The list search wants the exact class; FindWindow takes subclasses.
    UiTestPanelChild* child = m->OpenWindow<UiTestPanelChild>();
    EXPECT_EQ(m->GetOpenWindow<UiTestPanel>(), first);
    // The child was opened last and derives from UiTestPanel, so it now wins over second.
    // GetOpenWindow above still gives first, because its list search passes over subclasses.
    EXPECT_EQ(m->FindWindow<UiTestPanel>(), child);
    EXPECT_EQ(m->FindWindow<BaseView>(), child);
    EXPECT_EQ(m->GetOpenWindow<UiTestPanelChild>(), child);
    EXPECT_EQ(m->FindWindow<UiTestCanvasView>(), nullptr);
    EXPECT_EQ(m->GetOpenWindow<UiTestCanvasView>(), nullptr) << "never opens without canOpenNew";
    // Still the three views opened explicitly, which shows that none of the lookups above opened
    // one as a side effect.
    EXPECT_EQ(m->windowRoot->ChildCount(), 3u);

    // FindWindow skips inactive views.
    second->GetSceneObject()->SetActive(false);
    child->GetSceneObject()->SetActive(false);
    EXPECT_EQ(m->FindWindow<UiTestPanel>(), first);

    // With canOpenNew set, a view is opened only when none is found. The second call gets the same
    // view back, so repeated calls do not pile up windows.
    UiTestCanvasView* opened = m->GetOpenWindow<UiTestCanvasView>(true);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(Listed(m, opened));
    EXPECT_EQ(m->GetOpenWindow<UiTestCanvasView>(true), opened);
}

TEST_F(WindowManager, AViewNeverOpenedThroughTheManagerIsFoundUnderTheRootOnlyWhileActive) {
    UIManager* m = Manager();
    // Like the in-game window: it stands under the window root from the start.
    eng::SceneObject* standing = eng::SceneObject::Create("GameWindow", m->windowRoot.Get());
    // Adding the component by hand bypasses OpenWindow, so the view never enters viewList.
    // GetOpenWindow finds nothing in the list and falls back to scanning the active direct
    // children of the window root.
    auto* view = standing->AddComponent<UiTestPanelChild>();
    EXPECT_EQ(m->GetOpenWindow<UiTestPanel>(), view) << "the fallback scan takes subclasses";
    EXPECT_EQ(m->FindWindow<UiTestPanelChild>(), view);
    standing->SetActive(false);
    EXPECT_EQ(m->GetOpenWindow<UiTestPanel>(), nullptr);
    EXPECT_EQ(m->FindWindow<UiTestPanelChild>(), nullptr);
    // Active itself but under an inactive node deeper down: not a direct child, not found.
    standing->SetActive(true);
    // The holder is active as well, so depth alone makes the difference: the fallback scan of
    // GetOpenWindow stops at the window root's direct children, while FindWindow also searches
    // below them.
    eng::SceneObject* holder = eng::SceneObject::Create("Holder", m->windowRoot.Get());
    standing->GetTransform()->SetParent(holder->GetTransform(), false);
    EXPECT_EQ(m->GetOpenWindow<UiTestPanel>(), nullptr);
    EXPECT_EQ(m->FindWindow<UiTestPanel>(), view);
    // CloseOpenedWindow works from the list alone, so it leaves this view standing although
    // FindWindow can see it.
    EXPECT_FALSE(m->CloseOpenedWindow<UiTestPanelChild>()) << "never listed";
}

TEST_F(WindowManager, AViewUnderAnotherParentIsOnlyFoundThroughTheList) {
    UIManager* m = Manager();
    eng::SceneObject* elsewhere =
        eng::SceneObject::Create("Elsewhere", nullptr, std::make_unique<eng::RectTransform>());
    // The list records a view whatever its parent is, but FindWindow searches only below the
    // window root. Views opened under a parent of their own therefore have to be looked up with
    // GetOpenWindow.
    UiTestPanel* view = m->OpenWindow<UiTestPanel>(elsewhere->GetTransform());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTransform()->Parent(), elsewhere->GetTransform());
    EXPECT_EQ(m->GetOpenWindow<UiTestPanel>(), view);
    EXPECT_EQ(m->FindWindow<UiTestPanel>(), nullptr);

    int closed = 0;
    view->CloseCallBack = [&] { ++closed; };
    EXPECT_TRUE(m->CloseOpenedWindow<UiTestPanel>());
    EXPECT_EQ(closed, 1);
    // The view is not destroyed until the frame ends, yet it is already passed over here. A second
    // request in the same frame thus neither reports success nor runs the callback again.
    EXPECT_FALSE(m->CloseOpenedWindow<UiTestPanel>()) << "a closing view no longer counts";
    Frames(1);
    EXPECT_EQ(elsewhere->GetTransform()->ChildCount(), 0u);
    EXPECT_TRUE(m->viewList.empty());
    EXPECT_FALSE(m->CloseOpenedWindow<UiTestPanel>());
    EXPECT_EQ(closed, 1);
}

// The callback belongs to Close and the removal from the list to the view's destruction. The two
// halves of the test separate them: closing does both, while dying with a parent does only the
// second.
TEST_F(WindowManager, ClosingRunsTheCallbackOnceAndEveryWayOfDyingLeavesTheList) {
    UIManager* m = Manager();
    UiTestPanel* view = m->OpenWindow<UiTestPanel>();
    int closed = 0;
    view->CloseCallBack = [&] { ++closed; };
    view->Close();
    view->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Listed(m, view)) << "destruction, and so removal, is at the end of the frame";
    // The object still exists after Close, so a Ref can be taken here; it turns false once the
    // frame has destroyed the view.
    eng::Ref<UiTestPanel> ref(view);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(m->viewList.empty());
    EXPECT_EQ(closed, 1);

    // Destroyed with its parent, without Close: gone from the list, no callback.
    eng::SceneObject* parent = eng::SceneObject::Create("Parent", m->windowRoot.Get());
    UiTestPanel* inner = m->OpenWindow<UiTestPanel>(parent->GetTransform());
    // This callback must not run, so code that has to learn about a window's end cannot rely on
    // CloseCallBack when a parent may be destroyed.
    inner->CloseCallBack = [&] { ++closed; };
    eng::Destroy(parent);
    Frames(1);
    EXPECT_TRUE(m->viewList.empty());
    EXPECT_EQ(closed, 1);
}

TEST_F(WindowManager, DelayCloseTellsAndLeavesTheListAtOnceAndDisappearsLater) {
    UIManager* m = Manager();
    UiTestPanel* view = m->OpenWindow<UiTestPanel>();
    eng::Ref<UiTestPanel> ref(view);
    int closed = 0;
    view->CloseCallBack = [&] { ++closed; };
    // The delay applies to the object only. The callback and the removal from the list happen
    // inside this call, so for the manager the view is closed although it stays visible for two
    // more seconds.
    view->DelayClose(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Listed(m, view));
    EXPECT_FALSE(m->CloseOpenedWindow<UiTestPanel>());
    Frames(110);  // 1.83 s
    ASSERT_TRUE(ref);
    EXPECT_FALSE(Listed(m, view));
    EXPECT_EQ(m->FindWindow<UiTestPanel>(), view) << "still standing, and active, until it goes";
    // Together with the 110 frames before, this makes 125 frames, about 2.08 s, just past the
    // delay of 2 s.
    Frames(15);
    EXPECT_FALSE(ref);
    EXPECT_EQ(closed, 1);
}

TEST_F(WindowManager, CloseAllClosesTheLastOpenedFirst) {
    UIManager* m = Manager();
    std::vector<int> order;
    // Each callback copies its own i but shares the order vector, so the vector shows the sequence
    // in which the views were closed.
    for (int i = 0; i < 3; ++i) m->OpenWindow<UiTestPanel>()->CloseCallBack = [&order, i] { order.push_back(i); };
    m->CloseAllWindow();
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
    Frames(1);
    EXPECT_TRUE(m->viewList.empty());
    EXPECT_EQ(m->windowRoot->ChildCount(), 0u);
}

TEST_F(WindowManager, TallScreensLowerTheTopEdgeByTheNotch) {
    struct Case {
        int w, h;
        float top;
    };
    // 1080x2340 is about 2.17 times as tall as it is wide and gets the offset. 1080x2268 is
    // exactly 2.1 times as tall and gets none, so the limit lies above that ratio. 1080x1920, at
    // 1.78, is an ordinary screen.
    for (const Case& c : {Case{1080, 2340, -88}, Case{1080, 2268, 0}, Case{1080, 1920, 0}}) {
        eng::Screen::Set(c.w, c.h);
        UiTestPanel* view = Manager()->OpenWindow<UiTestPanel>();
        view->OpeniPhoneX();
        auto* rect = eng::GetRect(view);
        // Only the top edge moves, and a negative value moves it down. The bottom offset and the
        // anchors stay as authored, so the view becomes shorter and is not shifted as a whole.
        EXPECT_EQ(rect->OffsetMax(), eng::Vec2(0, c.top)) << c.w << "x" << c.h;
        EXPECT_EQ(rect->OffsetMin(), eng::Vec2(0, 0));
        EXPECT_EQ(rect->AnchorMax(), eng::Vec2(1, 1));
    }
}

// Screen y (pixels, bottom-left origin) of the top and bottom edges of an element.
std::pair<float, float> ScreenTopAndBottom(eng::Transform* t) {
    auto* rect = eng::GetRect(t);
    // Rect() is in the element's own space. Converting its corners to pixels lets elements with
    // different parents, anchors and offsets be compared directly.
    const eng::UiRect r = rect->Rect();
    return {eng::LocalPointToScreenPoint(rect, r.Max()).y, eng::LocalPointToScreenPoint(rect, r.Min()).y};
}

TEST_F(WindowManager, ALoweredViewsBackdropsStillCoverTheScreenAndFollowItsChanges) {
    // Replaces the fixture's template. Dim and the Panel inside it both stretch over the whole
    // view and count as backdrops, while Icon is a fixed 100x100 image at the top edge and must
    // not get a band.
    Serve("UiTestPanel", R"({"name": "UiTestPanel",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]},
        "components": [{"type": "UiTestPanel"}],
        "children": [
            {"name": "Dim", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]},
             "components": [{"type": "Image", "color": [0, 0, 0, 0.7]}],
             "children": [{"name": "Panel", "components": [{"type": "Image", "color": [0.1, 0.2, 0.3, 1]}],
                           "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}}]},
            {"name": "Icon", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [100, 100]},
             "components": [{"type": "Image"}]}
        ]})");
    eng::Screen::Set(1080, 2340);
    UiTestPanel* view = Manager()->OpenWindow<UiTestPanel>();
    view->OpeniPhoneX();
    Frames(1);
    auto* fit = view->GetSceneObject()->GetComponent<NotchFit>();
    ASSERT_NE(fit, nullptr);
    auto* dim = Utils::Find<eng::Image>(view->GetTransform(), "Dim");
    auto* panel = Utils::Find<eng::Image>(view->GetTransform(), "Dim/Panel");
    EXPECT_EQ(fit->BandOf(Utils::Find<eng::Image>(view->GetTransform(), "Icon")), nullptr) << "not a backdrop";
    for (eng::Image* backdrop : {dim, panel}) {
        eng::Image* band = fit->BandOf(backdrop);
        ASSERT_NE(band, nullptr) << backdrop->Name();
        EXPECT_TRUE(band->GetSceneObject()->ActiveInHierarchy());
        auto [bandTop, bandBottom] = ScreenTopAndBottom(band->GetTransform());
        auto [top, bottom] = ScreenTopAndBottom(backdrop->GetTransform());
        EXPECT_NEAR(bandTop, 2340, 0.5) << backdrop->Name() << ": the band reaches the screen's top";
        EXPECT_NEAR(bandBottom, top, 0.5) << backdrop->Name() << ": and meets the backdrop, lowered by the notch";
        // Shows that the backdrop really was lowered. If it still reached the top, a band of no
        // height would pass both checks above.
        EXPECT_LT(top, 2340 - 80);
        EXPECT_EQ(band->GetTransform()->GetSiblingIndex(), 0) << "drawn before the backdrop's own children";
    }
    // A fade of the dim fades its band with it.
    dim->SetAlpha(0.3f);
    // The alpha is set on the backdrop alone, and a frame is run so that the band can take it
    // over.
    Frames(1);
    EXPECT_FLOAT_EQ(fit->BandOf(dim)->GetColor().a, 0.3f);

    // Turned sideways and back: the offset follows the screen, not the moment of opening.
    eng::Screen::Set(2340, 1080);
    Frames(1);
    EXPECT_EQ(eng::GetRect(view)->OffsetMax(), eng::Vec2(0, 0));
    // The band is switched off but still exists, so BandOf keeps returning it and it can be shown
    // again when the screen turns back.
    EXPECT_FALSE(fit->BandOf(dim)->GetSceneObject()->ActiveSelf());
    eng::Screen::Set(1080, 2340);
    Frames(1);
    EXPECT_EQ(eng::GetRect(view)->OffsetMax(), eng::Vec2(0, -88));

    // A platform that reports a safe-area inset decides alone, in UI units, even on a short screen.
    eng::Screen::Set(1080, 1920, 2);
    // By its ratio of 1.78 this screen would get no offset, so the -40 below can come only from
    // the reported inset: 20 window units at 2 pixels each. The fixture's TearDown resets the
    // inset, which keeps it out of later tests.
    eng::Screen::SetSafeAreaTop(20);  // window units: 40 pixels, one unit each at this screen's canvas scale
    Frames(1);
    EXPECT_NEAR(eng::GetRect(view)->OffsetMax().y, -40, 0.01);
    EXPECT_NEAR(ScreenTopAndBottom(fit->BandOf(dim)->GetTransform()).first, 1920, 0.5);
    eng::Screen::SetSafeAreaTop(0);
    Frames(1);
    EXPECT_EQ(eng::GetRect(view)->OffsetMax(), eng::Vec2(0, 0)) << "a reported zero inset: nothing to clear";
}

TEST_F(WindowManager, FirstFrameShowsFangOnlyForAViewWithItsOwnCanvas) {
    UIManager* m = Manager();
    eng::SceneObject* fang = eng::SceneObject::Create("fang", m->windowRoot.Get());
    m->OpenWindow<UiTestCanvasView>();
    // Switched off by hand after the view was opened, so finding it active below proves that the
    // view's first frame turned it on, not the opening.
    fang->SetActive(false);
    Frames(1);
    EXPECT_TRUE(fang->ActiveSelf());
    m->OpenWindow<UiTestPanel>();
    Frames(1);
    // The canvas view is still open at this point, so the view that most recently had its first
    // frame decides, not whether some open view has a canvas.
    EXPECT_FALSE(fang->ActiveSelf());
}

// The steps follow the cover: "call" runs when it is fully opaque and game time resumes, "start"
// after the pause when the fade-out begins, and "end" when it is hidden again. The frame counts
// are chosen to fall between these moments, not on them.
TEST_F(WindowManager, ShowBlackRunsOnRealTimeWhileTheGameIsPaused) {
    UIManager* m = Manager();
    eng::Image* cover = m->transitionImage.Get();
    std::vector<std::string> steps;
    auto at = [&](const char* what) { return [&steps, what] { steps.push_back(what); }; };
    // A deferred action on game time waits while the screen covers.
    auto* owner = eng::SceneObject::Create("Owner")->AddComponent<UiTestCanvasView>();
    // Due after 0.1 s of game time, which stands still from ShowBlack until the screen is covered.
    // It therefore comes after "call"; if it ran on real time, it would be the first entry in the
    // list.
    StaticUtils::DelayToDo(owner, 0.1f, at("delayed"));

    m->ShowBlack(at("call"), at("start"), at("end"));
    EXPECT_TRUE(cover->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(eng::Time::TimeScale(), 0);
    Frames(18);  // 0.30 s
    // The time scale is 0 for this whole stretch while the cover's alpha keeps growing, so the
    // fade cannot be driven by scaled time.
    EXPECT_EQ(eng::Time::TimeScale(), 0);
    EXPECT_GT(cover->color.a, 0.5f);
    EXPECT_LT(cover->color.a, 1);
    EXPECT_TRUE(steps.empty());
    Frames(6);  // 0.40 s: covered, time runs again
    EXPECT_EQ(eng::Time::TimeScale(), 1);
    EXPECT_EQ(steps, (std::vector<std::string>{"call"}));
    EXPECT_FLOAT_EQ(cover->color.a, 1);
    Frames(6);  // 0.50 s: still inside the 0.2 s pause before the fade-out
    EXPECT_EQ(steps, (std::vector<std::string>{"call", "delayed"}));
    Frames(6);  // 0.60 s
    EXPECT_EQ(steps.back(), "start");
    // "start" marks the beginning of the fade-out, so the cover has to be active still; it is
    // switched off only by the time "end" is logged.
    EXPECT_TRUE(cover->GetSceneObject()->ActiveSelf());
    Frames(18);  // 0.90 s
    EXPECT_EQ(steps, (std::vector<std::string>{"call", "delayed", "start", "end"}));
    EXPECT_FALSE(cover->GetSceneObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(cover->color.a, 0);
}

TEST_F(WindowManager, ShowBlackWithoutCallbacksStillRestoresTimeAndHidesTheCover) {
    UIManager* m = Manager();
    m->ShowBlack(nullptr);
    EXPECT_EQ(eng::Time::TimeScale(), 0);
    // One second is longer than the whole transition, which the test above sees finished within
    // 0.9 s.
    Frames(60);
    EXPECT_EQ(eng::Time::TimeScale(), 1);
    EXPECT_FALSE(m->transitionImage->GetSceneObject()->ActiveSelf());

    // The cover going mid-fade does not leave the game paused.
    int ended = 0;
    m->ShowBlack(nullptr, nullptr, [&] { ++ended; });
    // Five frames are about 0.08 s, well inside the fade-in, so the cover is destroyed while the
    // time scale is still 0.
    Frames(5);
    eng::Destroy(m->transitionImage->GetSceneObject());
    Frames(60);
    EXPECT_EQ(eng::Time::TimeScale(), 1);
    // The end callback runs exactly once even without a cover, so code waiting for the transition
    // to finish is not left hanging.
    EXPECT_EQ(ended, 1);
}

// Callers share one material instance, so a change made to it would show on every element that
// uses it.
TEST_F(WindowManager, GrayMaterialIsLoadedOnceAndKept) {
    eng::Material* gray = UIManager::UIGrayMat();
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->shader, eng::ShaderKind::Gray);
    EXPECT_EQ(UIManager::UIGrayMat(), gray);
    EXPECT_FALSE(UIManager::Inst) << "the material needs no UI root";
}

}  // namespace
}  // namespace game::testing
